import Interlock
import QtQuick

// Opens and closes the chat panel.
IconButton {
    id: button

    glyph: "chat"
    highlighted: flasher.chatIsOpen
    objectName: "chat"
    text: qsTrId("Chat/chat")
    onClicked: main.OnClick_Chat()

    background: Rectangle {
        color: Theme.surface(flasher.color, button)
        radius: height / 2

        FocusRing { control: button }
    }

    ChatButtonFlasher {
        id: flasher

        objectName: "flasher"
    }
}
