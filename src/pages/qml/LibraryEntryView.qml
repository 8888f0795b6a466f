import Interlock
import QtQuick
import QtQuick.Layouts

LibraryEntry {
    id: tile

    implicitHeight: 371
    implicitWidth: Theme.entryWidth
    objectName: "tile"

    Loader {
        active: tile.hasContents
        anchors.fill: parent

        // The whole card leads to the puzzle; its play button is the way there for the keyboard.
        sourceComponent: Pressable {
            id: card

            focusPolicy: Qt.NoFocus
            text: tile.titleText
            Component.onCompleted: tile.DisplayThumbnail(thumbnail.picture)
            onClicked: tile.OnClick_Play()

            background: Rectangle {
                color: Qt.tint(Theme.card, Theme.surface(Qt.alpha(Theme.card, 0), card))
                radius: Theme.radius
            }

            Thumbnail {
                id: thumbnail

                anchors.fill: parent
                anchors.margins: Theme.gap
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
                        objectName: "title"
                        text: tile.titleText
                    }
                    LinkButton {
                        Layout.fillWidth: true
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        implicitHeight: 24
                        objectName: "artist"
                        quiet: true
                        text: tile.artistText
                        visible: text !== ""
                        onClicked: tile.OnClick_Artist()
                    }
                }
                IconButton {
                    glyph: "delete"
                    ink: Theme.quietText
                    objectName: "delete"
                    text: qsTrId("General/delete")
                    visible: tile.canDelete
                    onClicked: tile.OnClick_Delete()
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
}
