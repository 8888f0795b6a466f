import Interlock
import QtQuick

Pressable {
    id: control

    // Looks like a line of detail until the pointer is on it.
    property bool quiet: false

    background: Item {
        FocusRing { control: control }
    }

    contentItem: Label {
        color: control.quiet && !control.hovered ? Theme.quietText : Theme.surface(Theme.accent, control)
        font.underline: control.hovered
        size: control.quiet ? Theme.detailSize : Theme.bodySize
        text: control.text
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
