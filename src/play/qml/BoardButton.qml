import QtQuick

// A round button at the edge of the board.
IconButton {
    overBoard: true

    Rectangle {
        anchors.fill: parent
        border.color: Qt.alpha(Theme.text, 0.12)
        color: "transparent"
        radius: height / 2
    }
}
