import Interlock
import QtQuick

// A round button whose text is its tool tip.
Pressable {
    id: control

    property string glyph
    // Has a translucent surface of its own, to be seen on any picture.
    property bool overBoard: false
    // Switched on, or calling for attention.
    property bool highlighted: false
    property color ink: highlighted ? Theme.textOnAccent : Theme.text

    background: Rectangle {
        color: Theme.surface(control.highlighted ? Theme.accent : control.overBoard ? Theme.overBoard : Qt.alpha(Theme.raised, 0), control)
        radius: height / 2

        FocusRing { control: control }
    }

    contentItem: Icon {
        color: control.ink
        glyph: control.glyph
    }

    Loader {
        active: control.hovered && control.visible && !control.down && control.text !== ""
        sourceComponent: ToolTip {
            anchor: control
            text: control.text
        }
    }
}
