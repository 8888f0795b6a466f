import Interlock
import QtQuick
import QtQuick.Layouts

CtxtMenu {
    id: menu

    component Entry: Pressable {
        id: entry

        property string glyph
        property bool destructive: false

        Layout.fillWidth: true
        horizontalPadding: Theme.spacing

        background: Rectangle {
            color: Theme.surface(Qt.alpha(Theme.raised, 0), entry)
            radius: Theme.radius - 4

            FocusRing { control: entry }
        }
        contentItem: RowLayout {
            spacing: 12

            Icon {
                color: entry.destructive ? Theme.error : Theme.quietText
                glyph: entry.glyph
                size: 20
            }
            Label {
                Layout.fillWidth: true
                color: entry.destructive ? Theme.error : Theme.text
                text: entry.text
            }
        }
    }

    anchors.fill: parent
    blockButton: blockButton
    friendButton: friendButton
    ignoreButton: ignoreButton
    muteButton: muteButton
    nameText: nameText
    objectName: "ctxtMenu"
    stopIgnoringButton: stopIgnoringButton
    transition: transition
    unmuteButton: unmuteButton
    visible: false

    GUITransition {
        id: transition

        transitionDuration: Theme.quick / 1000
    }
    Rectangle {
        border.color: Theme.line
        color: Theme.card
        height: entries.implicitHeight + 2 * Theme.spacing
        objectName: "menuPanel"
        radius: Theme.radius
        width: Math.min(entries.implicitWidth + 2 * Theme.gap, Theme.entryWidth)
        x: Math.max(Theme.spacing, Math.min(menu.pivot.x - width / 2, menu.width - width - Theme.spacing))
        y: Math.min(menu.pivot.y, menu.height - height - Theme.spacing)

        Blocker { onClicked: menu.OnClick_Base() }
        ColumnLayout {
            id: entries

            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: 0

            SectionTitle {
                id: nameText

                Layout.margins: Theme.spacing
                objectName: "name"
            }
            Entry {
                id: friendButton

                glyph: "person_add"
                objectName: "addFriend"
                text: qsTrId("Context Menu/add_friend")
                onClicked: menu.OnClick_Friend()
            }
            Entry {
                id: muteButton

                glyph: "volume_off"
                objectName: "mute"
                text: qsTrId("Context Menu/mute")
                onClicked: menu.OnClick_Mute()
            }
            Entry {
                id: unmuteButton

                glyph: "volume_up"
                objectName: "unmute"
                text: qsTrId("Context Menu/unmute")
                onClicked: menu.OnClick_UnMute()
            }
            Entry {
                id: ignoreButton

                glyph: "visibility_off"
                objectName: "ignore"
                text: qsTrId("Context Menu/ignore")
                onClicked: menu.OnClick_Ignore()
            }
            Entry {
                id: stopIgnoringButton

                glyph: "visibility"
                objectName: "stopIgnoring"
                text: qsTrId("Context Menu/stop_ignoring")
                onClicked: menu.OnClick_StopIgnoring()
            }
            Entry {
                id: blockButton

                destructive: true
                glyph: "block"
                objectName: "block"
                text: qsTrId("Context Menu/remove_from_puzzle")
                onClicked: menu.OnClick_Block()
            }
        }
    }
}
