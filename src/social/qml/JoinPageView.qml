import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

JoinPage {
    id: page

    codeInput: code.input
    height: parent.height
    invitationsContent: invitations.rows
    invitationsPanel: invitations
    objectName: "joinPage"
    rowTemplate: InstanceEntryView {}
    showMoreInvitationsPanel: showMore
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/join")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            Card {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false

                SectionTitle { text: qsTrId("Join Page/join_by_code") }
                ActionField {
                    id: code

                    buttonText: qsTrId("General/join")
                    label: qsTrId("Join Page/code_hint")
                    name: "code"
                    primary: true
                    onTriggered: page.OnClick_JoinByCode()
                }
            }
            EntrySection {
                id: invitations

                objectName: "invitations"
                title: qsTrId("Join Page/invitations")
            }
            ShowMoreButton {
                id: showMore

                objectName: "showMore"
                onClicked: page.OnClick_ShowMoreInvitations()
            }
            EmptyState {
                glyph: "mail_outline"
                objectName: "empty"
                text: qsTrId("Join Page/empty")
                visible: !invitations.visible && !showMore.visible
            }
        }
    }
}
