import Interlock
import QtQuick
import QtQuick.Layouts

// A section's title, which opens and closes its `content`.
Collapser {
    id: collapser

    property alias text: button.text

    Layout.fillWidth: true
    implicitHeight: button.implicitHeight

    Pressable {
        id: button

        anchors.fill: parent
        onClicked: collapser.OnClick()

        background: Item {
            FocusRing { control: button }
        }

        contentItem: RowLayout {
            SectionTitle { text: button.text }
            Icon {
                color: button.hovered ? Theme.accent : Theme.quietText
                glyph: collapser.collapsed ? "expand_more" : "expand_less"
            }
        }
    }
}
