import Interlock
import QtQuick
import QtQuick.Layouts

LibraryEntry {
    id: tile

    artistButton: artist
    deleteButton: deleteButton
    implicitHeight: 364
    implicitWidth: Theme.entryWidth
    objectName: "tile"
    thumbnailImage: thumbnail.picture
    titleText: title

    // The whole card leads to the puzzle; its play button is the way there for the keyboard.
    Pressable {
        id: card

        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        text: title.text
        visible: tile.inView
        onClicked: tile.OnClick_Play()

        background: Rectangle {
            color: Qt.tint(Theme.card, Theme.surface(Qt.alpha(Theme.card, 0), card))
            radius: Theme.radius
        }

        Thumbnail {
            id: thumbnail

            anchors.fill: parent
            anchors.margins: Theme.spacing
            anchors.bottomMargin: caption.height
            aspectRatio: tile.aspectRatio
            surface: card.background.color
        }
        RowLayout {
            id: caption

            height: 76
            spacing: Theme.spacing
            width: parent.width - 2 * x
            x: Theme.gap
            y: parent.height - height

            ColumnLayout {
                Layout.fillHeight: false
                spacing: 0

                SectionTitle {
                    id: title

                    objectName: "title"
                }
                LinkButton {
                    id: artist

                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    implicitHeight: 24
                    objectName: "artist"
                    quiet: true
                    onClicked: tile.OnClick_Artist()
                }
            }
            IconButton {
                id: deleteButton

                glyph: "delete"
                ink: Theme.quietText
                objectName: "delete"
                text: qsTrId("General/delete")
            }
            Button {
                glyph: "play_arrow"
                objectName: "play"
                primary: true
                text: qsTrId("General/play")
                onClicked: tile.OnClick_Play()
            }
        }
    }
}
