import QtQuick

// A text that can be read over any picture.
Label {
    id: label

    bottomPadding: topPadding
    leftPadding: Theme.gap
    rightPadding: leftPadding
    topPadding: Theme.spacing / 2

    Rectangle {
        anchors.fill: parent
        color: Theme.overBoard
        radius: Math.min(height, Theme.touchTarget) / 2
        z: -1
    }
}
