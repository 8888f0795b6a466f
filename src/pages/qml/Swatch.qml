import Interlock
import QtQuick

Pressable {
    id: swatch

    property color color
    property bool chosen: false

    objectName: "swatch"

    background: Rectangle {
        border.color: swatch.chosen ? Theme.accent : Theme.line
        border.width: swatch.chosen ? 3 : 1
        color: Theme.surface(swatch.color, swatch)
        radius: Theme.radius

        FocusRing { control: swatch }
    }

    contentItem: Icon {
        color: swatch.color.hslLightness > 0.6 ? Theme.textOnAccent : Theme.text
        glyph: swatch.chosen ? "check" : ""
    }
}
