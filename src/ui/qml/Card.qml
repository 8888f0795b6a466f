import Interlock
import QtQuick
import QtQuick.Layouts

// A surface as high as its children, which a ColumnLayout lays out.
Rectangle {
    id: card

    default property alias content: column.data
    property alias spacing: column.spacing
    property real padding: Theme.gap

    Layout.fillWidth: true
    color: Theme.card
    implicitHeight: column.implicitHeight + 2 * padding
    implicitWidth: Theme.entryWidth
    radius: Theme.radius

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: card.padding
        spacing: Theme.spacing
    }
}
