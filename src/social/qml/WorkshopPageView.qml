import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

// The lobby: the members' name tags over the lobby's picture, and for the host the panel from which the workshop is
// run. The panel stands beside the picture on a wide screen, and beneath it on an upright one.
WorkshopPage {
    id: page

    component Hint: Paragraph {
        quiet: true
        size: Theme.detailSize
    }
    component RowColumn: Column {
        Layout.fillWidth: true
        spacing: Theme.spacing
    }

    adminPanel: admin
    assignButtonText: assign
    breakoutCandidateTemplate: BreakoutCandidateEntryView {}
    breakoutCandidatesContent: candidates
    breakoutCandidatesEmptyMessage: noCandidates
    breakoutPuzzleTemplate: BreakoutPuzzleEntryView {}
    breakoutPuzzlesContent: rooms
    breakoutPuzzlesControls: roomControls
    breakoutPuzzlesEmptyMessage: noRooms
    enterBreakoutButton: enterRoom
    height: parent.height
    joinCodeText: joinCode
    memberTemplate: WorkshopMemberEntryView {}
    membersContent: members
    membersControls: memberControls
    membersEmptyMessage: noMembers
    membersHeader: membersHeader
    messageInput: message.input
    objectName: "workshopPage"
    openCloseButtonText: openClose
    titleInput: titleField
    titleText: frame.titleLabel
    visible: false
    width: parent.width
    workshopPlayerList: playerList

    PageFrame {
        id: frame

        hasBack: true
        onBack: page.OnClick_Back()

        actions: [
            Button {
                id: enterRoom

                glyph: "login"
                objectName: "enterRoom"
                primary: true
                text: qsTrId("Workshop Page/enter_breakout")
                visible: false
                onClicked: page.OnClick_EnterBreakout()
            },
            IconButton {
                glyph: main.voiceMuted ? "mic_off" : "mic"
                ink: main.voiceMuted ? Theme.error : Theme.text
                objectName: "microphone"
                text: main.voiceMuted ? qsTrId("Puzzle/unmute_microphone") : qsTrId("Puzzle/mute_microphone")
                visible: main.workshopMuteButtonShown
                onClicked: main.OnClick_Mute(true)
            },
            ChatButton {}
        ]

        Item {
            id: body

            readonly property bool wide: width > height
            readonly property real panelWidth: Theme.entryWidth + 2 * Theme.pageMargin

            anchors.fill: parent

            Rectangle {
                id: lobby

                color: Theme.page
                height: body.wide || !admin.visible ? body.height : Math.round(body.height * 0.4)
                width: body.wide && admin.visible ? body.width - body.panelWidth : body.width

                EmptyState {
                    anchors.centerIn: parent
                    glyph: "groups"
                    objectName: "lobbyHint"
                    text: admin.visible ? qsTrId("Workshop Page/lobby_hint_host") : qsTrId(page.memberHint)
                    width: Math.min(parent.width - 2 * Theme.gap, Theme.entryWidth)
                }
                // The lobby's picture lies here, above the hint and beneath the name tags.
                Item {
                    anchors.fill: parent
                    clip: true
                    objectName: "lobbyImageArea"

                    LobbyImageView {
                        id: lobbyImages

                        anchors.fill: parent
                        card: imagesCard
                        excludedAreas: [adminScroll]
                    }
                }
                PlayerList {
                    id: playerList

                    objectName: "workshopPlayerList"
                    playerNameTemplate: PlayerNameView {}
                    width: parent.width - 2 * Theme.gap
                    x: Theme.gap
                    y: Theme.spacing
                }
            }
            Rectangle {
                id: admin

                color: Qt.darker(Theme.page, 1.1)
                height: body.wide ? body.height : body.height - lobby.height
                objectName: "adminPanel"
                visible: false
                width: body.wide ? body.panelWidth : body.width
                x: body.wide ? body.width - width : 0
                y: body.wide ? 0 : lobby.height

                Rectangle {
                    color: Theme.line
                    height: body.wide ? parent.height : 1
                    width: body.wide ? 1 : parent.width
                }
                ScrollList {
                    id: adminScroll

                    anchors.fill: parent
                    maximumWidth: Theme.entryWidth
                    objectName: "adminScroll"

                    Card {
                        objectName: "workshopCard"

                        Label {
                            id: joinCode

                            Layout.fillWidth: true
                            color: Theme.accent
                            objectName: "joinCode"
                            size: Theme.cardTitleSize
                            strong: true
                        }
                        Hint { text: qsTrId("Workshop Page/join_code_hint") }
                        Hint {
                            Layout.topMargin: Theme.spacing
                            text: qsTrId("Workshop Page/title_label")
                        }
                        TextField {
                            id: titleField

                            // An edit ends once: by Return, or by leaving the field, whichever comes first.
                            property bool edited: false

                            Accessible.name: qsTrId("Workshop Page/title_label")
                            Layout.fillWidth: true
                            objectName: "titleInput"
                            onEditingFinished: {
                                if (edited) {
                                    edited = false
                                    page.OnEndEdit_Title()
                                }
                            }
                            onTextEdited: edited = true
                        }
                        ActionField {
                            id: message

                            Layout.topMargin: Theme.spacing
                            buttonText: qsTrId("Workshop Page/send_message")
                            label: qsTrId("Workshop Page/message_label")
                            name: "message"
                            onTriggered: page.OnClick_SendMessageButton()
                        }
                    }
                    Card {
                        objectName: "roomsCard"

                        RowLayout {
                            spacing: Theme.spacing

                            SectionTitle { text: qsTrId("Workshop Page/rooms") }
                            Button {
                                id: openClose

                                objectName: "openClose"
                                primary: true
                                onClicked: page.OnClick_OpenCloseButton()
                            }
                        }
                        Hint {
                            id: noRooms

                            objectName: "noRooms"
                            text: qsTrId("Workshop Page/no_rooms")
                        }
                        RowColumn {
                            id: rooms

                            objectName: "rooms"
                        }
                        RowLayout {
                            id: roomControls

                            spacing: Theme.spacing

                            Button {
                                flat: true
                                objectName: "selectAll"
                                text: qsTrId("Workshop Page/select_all")
                                onClicked: page.OnClick_SelectAllBreakoutPuzzles()
                            }
                            Button {
                                flat: true
                                objectName: "selectNone"
                                text: qsTrId("Workshop Page/select_none")
                                onClicked: page.OnClick_SelectNoneBreakoutPuzzles()
                            }
                        }
                    }
                    Card {
                        objectName: "membersCard"

                        SectionTitle { text: qsTrId("Workshop Page/members") }
                        Hint {
                            id: noMembers

                            objectName: "noMembers"
                            text: qsTrId("Workshop Page/no_members")
                        }
                        Hint {
                            id: membersHeader

                            text: qsTrId("Workshop Page/members_hint")
                        }
                        RowColumn {
                            id: members

                            objectName: "members"
                        }
                        ColumnLayout {
                            id: memberControls

                            spacing: Theme.spacing

                            Button {
                                id: assign

                                Layout.fillWidth: true
                                glyph: "shuffle"
                                objectName: "assign"
                                primary: true
                                onClicked: page.OnClick_AssignButton()
                            }
                        }
                    }
                    Card {
                        objectName: "candidatesCard"

                        SectionTitle { text: qsTrId("Workshop Page/recent_puzzles") }
                        Hint {
                            text: qsTrId("Workshop Page/recent_puzzles_hint")
                            visible: !noCandidates.visible
                        }
                        Hint {
                            id: noCandidates

                            objectName: "noCandidates"
                            text: qsTrId("Workshop Page/no_recent_puzzles")
                        }
                        RowColumn {
                            id: candidates

                            objectName: "candidates"
                        }
                    }
                    // The lobby's pictures are chosen here.
                    ColumnLayout {
                        Layout.fillWidth: true
                        objectName: "lobbyImagesArea"
                        spacing: Theme.gap

                        LobbyImagesCard {
                            id: imagesCard

                            images: lobbyImages
                        }
                    }
                }
            }
        }
    }
}
