import Interlock
import QtQuick

// Goes into a control's background, and shows while the keyboard has brought the focus there.
Rectangle {
    required property Item control

    anchors.fill: parent
    anchors.margins: -3
    border.color: Theme.accent
    border.width: 2
    color: "transparent"
    radius: (parent.radius ?? Theme.radius) + 3
    visible: control.visualFocus
}
