import Interlock
import QtQuick

// The lobby's picture on black, which every member may drag, pinch and zoom; a double click fits it again. It also
// runs the host's list of pictures, which lies in a card of the host's panel.
LobbyImages {
    id: images

    required property Item card
    property alias excludedAreas: view.excludedAreas

    addImageURLInput: card.addressInput
    clickResponder: clicks
    imageEntryTemplate: ImageEntryView {}
    imagesContent: card.rows
    imagesEmptyMessage: card.emptyMessage
    lobbyImage: picture
    objectName: "lobbyImages"
    zoomRect: view

    // Without a lobby picture, what lies beneath says what the lobby is for.
    Rectangle {
        anchors.fill: parent
        color: "black"
        visible: images.hasLobbyImage
    }
    ZoomRect {
        id: view

        anchors.fill: parent
        content: content
        objectName: "lobbyImageView"

        Item {
            id: content

            Picture {
                id: picture

                anchors.fill: parent
                objectName: "lobbyImage"
            }
        }
        ClickResponder {
            id: clicks

            anchors.fill: parent
        }
    }
}
