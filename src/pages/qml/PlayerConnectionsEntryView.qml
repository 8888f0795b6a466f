import Interlock
import QtQuick
import QtQuick.Layouts

PlayerConnectionsEntry {
    connectionsText: connections
    implicitHeight: Theme.touchTarget + Theme.gap
    objectName: "memberRow"
    usernameText: name
    width: parent ? parent.width : 0

    Rectangle {
        anchors.fill: parent
        color: Theme.card
        radius: Theme.radius
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.gap
        anchors.rightMargin: Theme.gap
        spacing: Theme.spacing

        Icon {
            color: Theme.quietText
            glyph: "person"
        }
        Label {
            id: name

            Layout.fillWidth: true
            maximumLineCount: 1
            objectName: "name"
        }
        Label {
            id: connections

            objectName: "connections"
            quiet: true
        }
    }
}
