import Interlock
import QtQuick

Rectangle {
    id: background

    required property Item control

    border.color: control.activeFocus ? Theme.accent : control.hovered ? Theme.quietText : Theme.line
    border.width: control.activeFocus ? 2 : 1
    color: Qt.darker(Theme.page, 1.15)
    radius: Theme.radius

    Label {
        quiet: true
        text: background.control.placeholderText
        visible: !background.control.length && !background.control.preeditText
        width: parent.width - 2 * x
        x: background.control.leftPadding
        y: (Theme.touchTarget - height) / 2
    }
}
