import Interlock
import QtQuick
import QtQuick.Templates as T

// A label with a switch at its right. `toggled` fires for the user's changes alone.
T.Switch {
    id: control

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight)
    implicitWidth: implicitContentWidth + rightPadding
    opacity: enabled ? 1 : Theme.disabledOpacity
    rightPadding: indicator.width + Theme.gap
    Accessible.name: text

    contentItem: Paragraph { text: control.text }

    indicator: Rectangle {
        color: Theme.surface(control.checked ? Theme.accent : Theme.line, control)
        height: 26
        radius: height / 2
        width: 46
        x: control.width - width
        y: (control.height - height) / 2

        Rectangle {
            color: control.checked ? Theme.textOnAccent : Theme.text
            height: 18
            radius: height / 2
            width: height
            x: y + control.visualPosition * (parent.width - width - 2 * y)
            y: 4

            Behavior on x { NumberAnimation { duration: Theme.quick } }
        }
        FocusRing { control: control }
    }
}
