import Interlock
import QtQuick
import QtQuick.Layouts

UserEntry {
    id: row

    implicitHeight: Theme.touchTarget + Theme.gap
    implicitWidth: Theme.entryWidth
    inviteButton: inviteButton
    objectName: "userRow"
    onlineIcon: onlineIcon
    removeButton: removeButton
    usernameText: name

    Rectangle {
        anchors.fill: parent
        color: Theme.card
        radius: Theme.radius
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.gap
        anchors.rightMargin: Theme.spacing
        spacing: Theme.spacing

        Icon {
            color: onlineIcon.visible ? Theme.online : Theme.quietText
            glyph: "person"
        }
        Label {
            id: name

            Layout.fillWidth: true
            maximumLineCount: 1
            objectName: "name"
        }
        Label {
            id: onlineIcon

            Layout.rightMargin: Theme.spacing
            color: Theme.online
            objectName: "online"
            size: Theme.detailSize
            text: qsTrId("Friends Page/online")
        }
        Button {
            id: inviteButton

            objectName: "invite"
            text: qsTrId("Friends Page/invite")
            onClicked: row.OnClick_Invite()
        }
        IconButton {
            id: removeButton

            glyph: "close"
            ink: Theme.quietText
            objectName: "remove"
            text: qsTrId("General/remove")
            onClicked: row.OnClick_Remove()
        }
    }
}
