import Interlock
import QtQuick

// A point on the piece, with the name centred on it.
ReserveMarker {
    nameText: name
    objectName: "reserveMarker"
    visible: false

    BoardLabel {
        id: name

        anchors.centerIn: parent
        leftPadding: 12
        objectName: "name"
        size: Theme.detailSize
        strong: true
    }
}
