import Interlock
import QtQuick

// The whole of a picture on a dark mat. Its shape is known before it comes, so nothing jumps.
Rectangle {
    property real aspectRatio: 1
    readonly property alias picture: picture
    property alias surface: picture.surface

    color: Theme.page

    PictureFrame {
        id: picture

        anchors.centerIn: parent
        crop: true
        height: width / parent.aspectRatio
        objectName: "thumbnail"
        outline: Qt.rect(-x, -y, parent.width, parent.height)
        width: Math.min(parent.width, parent.height * parent.aspectRatio)
    }
}
