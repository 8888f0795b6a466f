import Interlock
import QtQuick

// A picture with round corners, and a placeholder until its image comes. The corners are painted over in the colour
// of the surface behind, of which there must be half a radius all round.
Picture {
    id: picture

    property color surface: Theme.card
    // What gets the round corners.
    property rect outline: paintedRect

    Rectangle {
        anchors.fill: parent
        color: Theme.raised
        opacity: picture.hasImage ? 0 : 1
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: picture.hasImage ? Theme.slow : 0 } }

        Icon {
            anchors.centerIn: parent
            color: Theme.line
            glyph: "extension"
            size: Math.max(1, Math.min(64, parent.height / 2))
        }
    }
    Rectangle {
        border.color: picture.surface
        border.width: Theme.radius / 2
        color: "transparent"
        height: picture.outline.height + 2 * (border.width - 0.5)
        radius: 1.2 * Theme.radius
        width: picture.outline.width + 2 * (border.width - 0.5)
        x: picture.outline.x - border.width + 0.5
        y: picture.outline.y - border.width + 0.5
    }
}
