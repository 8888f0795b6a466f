import Interlock
import QtQuick
import QtQuick.Layouts

// One way out of the home page: a large card with a picture-like icon, a title and a line on what waits there.
Pressable {
    id: entry

    property string glyph
    property string detail

    Layout.fillHeight: true
    Layout.fillWidth: true
    Layout.minimumHeight: 100
    Layout.preferredWidth: Theme.entryWidth
    padding: Theme.gap

    background: Rectangle {
        color: Theme.surface(Theme.card, entry)
        radius: Theme.radius

        FocusRing { control: entry }
    }

    contentItem: RowLayout {
        spacing: Theme.gap

        Rectangle {
            color: entry.hovered ? Theme.accent : Theme.raised
            implicitHeight: 64
            implicitWidth: 64
            radius: Theme.radius

            Icon {
                anchors.centerIn: parent
                color: entry.hovered ? Theme.textOnAccent : Theme.accent
                glyph: entry.glyph
                size: 36
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            SectionTitle { text: entry.text }
            Paragraph {
                maximumLineCount: 2
                quiet: true
                size: Theme.detailSize
                text: entry.detail
            }
        }
        Icon {
            color: Theme.quietText
            glyph: "chevron_right"
        }
    }
}
