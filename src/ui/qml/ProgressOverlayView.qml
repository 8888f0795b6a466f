import Interlock
import QtQuick

ProgressOverlay {
    anchors.fill: parent
    objectName: "progressOverlay"
    spinner: spinner
    visible: false

    Scrim {}
    SpinnerView {
        id: spinner

        anchors.centerIn: parent
    }
}
