import Interlock
import QtQuick
import QtQuick.Templates as T

T.ScrollBar {
    id: control

    hoverEnabled: true
    implicitWidth: 14
    minimumSize: 0.08
    padding: 4
    visible: size < 1 && policy !== T.ScrollBar.AlwaysOff

    contentItem: Rectangle {
        color: control.pressed ? Theme.accent : control.hovered ? Theme.quietText : Theme.line
        radius: width / 2
    }
}
