import Interlock
import QtQuick

ProgressOverlay {
    anchors.fill: parent
    objectName: "progressOverlay"
    spinner: spinner
    visible: false

    // Keys wait with the rest of the page.
    DialogKeys {}
    Scrim {}
    SpinnerView {
        id: spinner

        anchors.centerIn: parent
    }
}
