import Interlock
import QtQuick

// Give it a width. Its height follows its rows, and presses between the tags go through it.
PlayerList {
    objectName: "playerList"
    playerNameTemplate: PlayerNameView {}
}
