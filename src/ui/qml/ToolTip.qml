import Interlock
import QtQuick
import QtQuick.Templates as T

// Opens by itself, once the pointer has rested for a moment.
ScaledPopup {
    id: tip

    property alias text: label.text
    readonly property Timer delay: Timer {
        interval: 600
        running: true
        onTriggered: tip.open()
    }

    centred: true
    closePolicy: T.Popup.NoAutoClose
    enabled: false
    horizontalPadding: Theme.spacing
    verticalPadding: Theme.spacing / 2

    contentItem: Label {
        id: label

        size: Theme.detailSize
    }
}
