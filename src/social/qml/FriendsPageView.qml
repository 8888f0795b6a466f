import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

FriendsPage {
    id: page

    emailInput: byEmail.input
    friendsContent: friends.rows
    friendsPanel: friends
    height: parent.height
    hostPanel: hostPanel
    invitedContent: invited.rows
    invitedPanel: invited
    joinCodeText: joinCode
    objectName: "friendsPage"
    playingContent: playing.rows
    playingPanel: playing
    rowTemplate: UserEntryView {}
    usernameInput: byUsername.input
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Friends Page/title")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            EntryGrid {
                id: hostPanel

                Card {
                    height: hostPanel.columns > 1 ? Math.max(implicitHeight, inviteCard.height) : implicitHeight

                    SectionTitle { text: qsTrId("Friends Page/join_code") }
                    Label {
                        id: joinCode

                        Layout.fillHeight: true
                        Layout.fillWidth: true
                        color: Theme.accent
                        font.letterSpacing: Theme.spacing / 2
                        horizontalAlignment: Text.AlignHCenter
                        objectName: "joinCode"
                        size: 44
                        strong: true
                    }
                    Paragraph {
                        quiet: true
                        size: Theme.detailSize
                        text: qsTrId("Friends Page/join_code_hint")
                    }
                }
                Card {
                    id: inviteCard

                    SectionTitle { text: qsTrId("Friends Page/invite_players") }
                    ActionField {
                        id: byUsername

                        buttonText: qsTrId("Friends Page/invite")
                        label: qsTrId("Friends Page/by_username")
                        name: "username"
                        onTriggered: page.OnClick_InviteByUsername()
                    }
                    ActionField {
                        id: byEmail

                        buttonText: qsTrId("Friends Page/invite")
                        label: qsTrId("Friends Page/by_email")
                        name: "email"
                        onTriggered: page.OnClick_InviteByEmail()
                    }
                }
            }
            EntrySection {
                id: playing

                objectName: "playing"
                title: qsTrId("Friends Page/playing")
            }
            EntrySection {
                id: invited

                objectName: "invited"
                title: qsTrId("Friends Page/invited")
            }
            EntrySection {
                id: friends

                objectName: "friends"
                title: qsTrId("Friends Page/friends")
            }
        }
    }
}
