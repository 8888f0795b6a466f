import Interlock
import QtQuick
import QtQuick.Layouts

// A room's tile. A tap selects it for dealing the members; its button takes the host into the room.
BreakoutPuzzleEntry {
    id: tile

    component Detail: Label {
        Layout.fillWidth: true
        quiet: true
        size: Theme.detailSize
    }

    height: content.implicitHeight + 2 * Theme.spacing
    objectName: "room"
    selectionOverlay: overlay
    textLine1: line1
    textLine2: line2
    textLine3: line3
    thumbnailImage: thumbnail.picture
    titleText: title
    width: parent ? parent.width : Theme.entryWidth

    Pressable {
        id: selector

        Accessible.name: title.text
        anchors.fill: parent
        objectName: "select"
        onClicked: tile.OnClick()

        background: Rectangle {
            border.color: overlay.visible ? Theme.accent : "transparent"
            border.width: 2
            color: Theme.surface(Theme.raised, selector)
            radius: Theme.radius

            FocusRing { control: selector }
        }
    }
    RowLayout {
        id: content

        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing + 4

        Thumbnail {
            id: thumbnail

            aspectRatio: tile.aspectRatio
            implicitHeight: 64
            implicitWidth: 96
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                id: title

                Layout.fillWidth: true
                objectName: "title"
                strong: true
            }
            Detail {
                id: line1

                color: Theme.online
                objectName: "playing"
            }
            RowLayout {
                spacing: Theme.gap

                Detail {
                    id: line2

                    Layout.fillWidth: false
                    objectName: "pieces"
                }
                Detail {
                    id: line3

                    objectName: "progress"
                }
            }
        }
        Icon {
            id: overlay

            color: Theme.accent
            glyph: "check_circle"
            objectName: "selected"
            visible: false
        }
        IconButton {
            glyph: "login"
            objectName: "join"
            text: qsTrId("Workshop Page/join_room")
            onClicked: tile.OnClick_JoinButton()
        }
    }
}
