import Interlock
import QtQuick

Pressable {
    id: control

    background: Item {
        FocusRing { control: control }
    }

    contentItem: Label {
        color: Theme.surface(Theme.accent, control)
        font.underline: control.hovered
        text: control.text
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
