import Interlock
import QtQuick
import QtQuick.Templates as T

// `moved` fires for the user's changes alone.
T.Slider {
    id: control

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitHeight: Theme.touchTarget
    implicitWidth: 200
    opacity: enabled ? 1 : Theme.disabledOpacity

    background: Rectangle {
        color: Theme.line
        height: 6
        radius: height / 2
        width: control.availableWidth
        x: control.leftPadding
        y: (control.height - height) / 2

        Rectangle {
            color: Theme.accent
            height: parent.height
            radius: parent.radius
            width: control.handle.x + control.handle.width / 2 - parent.x
        }
    }

    handle: Rectangle {
        color: control.pressed ? Theme.accent : control.hovered ? Qt.lighter(Theme.text, 1.1) : Theme.text
        height: 22
        radius: height / 2
        width: height
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: (control.height - height) / 2

        FocusRing { control: control }
    }
}
