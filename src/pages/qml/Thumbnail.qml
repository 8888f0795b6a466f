import Interlock
import QtQuick

// A box with the whole of a picture in its middle. The shape is known before the picture comes, so nothing jumps.
Item {
    property real aspectRatio: 1
    readonly property alias picture: picture
    property alias surface: picture.surface

    PictureFrame {
        id: picture

        anchors.centerIn: parent
        crop: true
        height: width / parent.aspectRatio
        objectName: "thumbnail"
        width: Math.min(parent.width, parent.height * parent.aspectRatio)
    }
}
