import Interlock
import QtQuick

// Dims and blocks everything beneath a dialog.
Rectangle {
    id: scrim

    signal clicked

    anchors.fill: parent
    color: Theme.scrim

    Blocker { onClicked: scrim.clicked() }
}
