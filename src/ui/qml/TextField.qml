import Interlock
import QtQuick
import QtQuick.Templates as T

// One line of input. `accepted` fires for Return and Enter alone.
T.TextField {
    id: control

    property bool password: false

    color: Theme.text
    echoMode: password ? TextInput.Password : TextInput.Normal
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    hoverEnabled: true
    implicitHeight: Theme.touchTarget
    implicitWidth: 200
    leftPadding: 12
    opacity: enabled ? 1 : Theme.disabledOpacity
    rightPadding: 12
    selectByMouse: true
    selectedTextColor: Theme.textOnAccent
    selectionColor: Theme.accent
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: placeholderText

    background: InputBackground { control: control }
}
