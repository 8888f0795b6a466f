import QtQuick
import QtQuick.Layouts

// A button of the sort panel, with its icon above its name.
Pressable {
    id: choice

    property string glyph

    Layout.fillHeight: true
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    horizontalPadding: Theme.spacing / 2
    verticalPadding: Theme.spacing

    background: Rectangle {
        color: Theme.surface(Theme.raised, choice)
        radius: Theme.radius

        FocusRing { control: choice }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing / 2

        Icon {
            Layout.alignment: Qt.AlignHCenter
            color: Theme.accent
            glyph: choice.glyph
        }
        Paragraph {
            Layout.fillHeight: true
            horizontalAlignment: Text.AlignHCenter
            size: Theme.detailSize
            text: choice.text
        }
    }
}
