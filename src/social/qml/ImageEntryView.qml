import Interlock
import QtQuick
import QtQuick.Layouts

// A candidate picture for the lobby: its thumbnail, marked while it is the chosen one, with its delete button.
ImageEntry {
    id: row

    Layout.fillWidth: true
    addressText: address
    image: thumbnail.picture
    implicitHeight: 96
    objectName: "imageRow"
    selectionOverlay: chosen

    Pressable {
        id: press

        Accessible.name: qsTrId("Workshop Page/show_image")
        anchors.fill: parent
        objectName: "select"
        onClicked: row.OnClick()

        background: Rectangle {
            color: press.down ? Theme.raised : press.hovered ? Qt.lighter(Theme.card, 1.15) : Theme.card
            radius: Theme.radius
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.gap

        Thumbnail {
            id: thumbnail

            Layout.fillHeight: true
            Layout.preferredWidth: height * aspectRatio
            aspectRatio: 4 / 3
            picture.crop: false
            surface: Theme.page
        }
        Label {
            id: address

            Layout.fillWidth: true
            color: chosen.visible ? Theme.accent : Theme.quietText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            objectName: "address"
            size: Theme.detailSize
        }
        IconButton {
            glyph: "delete"
            ink: Theme.quietText
            objectName: "delete"
            text: qsTrId("General/remove")
            onClicked: row.OnClick_Delete()
        }
    }
    Rectangle {
        id: chosen

        anchors.fill: parent
        border.color: Theme.accent
        border.width: 2
        color: "transparent"
        objectName: "chosen"
        radius: Theme.radius
        visible: false
    }
}
