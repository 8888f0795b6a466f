import Interlock
import QtQuick
import QtQuick.Layouts

// A member and the room that the host sends them to.
WorkshopMemberEntry {
    id: row

    breakoutDropdown: room
    height: Theme.touchTarget
    objectName: "member"
    usernameText: name
    width: parent ? parent.width : Theme.entryWidth

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacing

        Icon {
            color: Theme.quietText
            glyph: "person"
        }
        Label {
            id: name

            Layout.fillWidth: true
            objectName: "name"
        }
        Dropdown {
            id: room

            Accessible.name: name.text
            implicitWidth: 170
            objectName: "roomChoice"
            onActivated: row.OnChange_BreakoutPuzzle()
        }
    }
}
