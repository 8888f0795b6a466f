import Interlock
import QtQuick

// Keeps the pointer from whatever lies beneath its parent, the board included.
MouseArea {
    acceptedButtons: Qt.AllButtons
    anchors.fill: parent
    hoverEnabled: true
    onWheel: wheel => wheel.accepted = true
}
