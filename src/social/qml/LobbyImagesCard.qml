import Interlock
import QtQuick
import QtQuick.Layouts

// The host's candidate pictures for the lobby, and the two ways of adding one.
Card {
    id: card

    required property Item images
    readonly property alias addressInput: address.input
    readonly property alias emptyMessage: empty
    readonly property alias rows: rows

    objectName: "lobbyImagesCard"

    SectionTitle { text: qsTrId("Workshop Page/lobby_images") }
    Paragraph {
        quiet: true
        size: Theme.detailSize
        text: qsTrId("Workshop Page/lobby_images_hint")
    }
    Paragraph {
        id: empty

        objectName: "noImages"
        quiet: true
        size: Theme.detailSize
        text: qsTrId("Workshop Page/no_lobby_images")
    }
    ColumnLayout {
        id: rows

        Layout.fillWidth: true
        objectName: "images"
        spacing: Theme.spacing
    }
    ActionField {
        id: address

        Layout.topMargin: Theme.spacing
        buttonText: qsTrId("Workshop Page/add_image")
        label: qsTrId("Workshop Page/image_address")
        name: "imageAddress"
        onTriggered: card.images.OnClick_AddImage()
    }
    Button {
        glyph: "upload"
        objectName: "uploadImage"
        text: qsTrId("Workshop Page/upload_image")
        onClicked: card.images.OnClick_UploadImage()
    }
}
