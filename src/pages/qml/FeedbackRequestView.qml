import Interlock
import QtQuick
import QtQuick.Layouts

FeedbackRequest {
    id: form

    anchors.fill: parent
    baseObject: panel
    emailInput: email.input
    feedbackInput: feedback
    objectName: "feedbackForm"
    scalePanel: scalePanel
    transition: transition
    visible: false

    GUITransition {
        id: transition

        transitionDuration: 0.25
    }
    DialogKeys {
        cancelButton: cancel
        defaultButton: send
    }
    Scrim {}
    ScalePanel {
        id: scalePanel

        anchors.fill: parent

        DialogCard {
            id: panel

            objectName: "feedbackPanel"
            width: Math.min(Theme.entryWidth, form.width - 2 * Theme.gap)

            SectionTitle { text: qsTrId("Feedback/title") }
            Paragraph {
                quiet: true
                text: qsTrId("Feedback/prompt")
            }
            TextArea {
                id: feedback

                Layout.fillWidth: true
                Layout.minimumHeight: 3 * Theme.touchTarget
                objectName: "feedback"
                placeholderText: qsTrId("Feedback/placeholder")
            }
            Field {
                id: email

                label: qsTrId("Feedback/email")
                name: "email"
            }
            RowLayout {
                spacing: Theme.gap

                Button {
                    id: cancel

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    objectName: "cancel"
                    text: qsTrId("General/cancel")
                    onClicked: form.OnClick_Cancel()
                }
                Button {
                    id: send

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    glyph: "send"
                    objectName: "send"
                    primary: true
                    text: qsTrId("Feedback/send")
                    onClicked: form.OnClick_Send()
                }
            }
        }
    }
}
