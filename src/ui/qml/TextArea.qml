import Interlock
import QtQuick
import QtQuick.Templates as T

// Several lines of input. It grows with its text.
T.TextArea {
    id: control

    activeFocusOnTab: true
    color: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySize
    hoverEnabled: true
    implicitHeight: Math.max(2 * Theme.touchTarget, contentHeight + topPadding + bottomPadding)
    implicitWidth: 200
    leftPadding: 12
    opacity: enabled ? 1 : Theme.disabledOpacity
    padding: 10
    selectByMouse: true
    selectedTextColor: Theme.textOnAccent
    selectionColor: Theme.accent
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    Accessible.name: placeholderText
    Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)

    background: InputBackground { control: control }
}
