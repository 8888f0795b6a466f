import Interlock
import QtQuick
import QtQuick.Layouts

Requestor {
    id: dialog

    anchors.fill: parent
    button1: leftButton
    button2: rightButton
    closeButton: closeButton
    objectName: "dialog"
    scalePanel: scalePanel
    text: message
    transition: transition
    visible: false

    GUITransition { id: transition }
    // Gives the keyboard back as soon as the dialog is answered, while it fades out.
    DialogKeys {
        cancelButton: closeButton.visible ? closeButton : rightButton.visible ? rightButton : leftButton
        defaultButton: leftButton
        visible: leftButton.enabled
    }
    Scrim {}
    ScalePanel {
        id: scalePanel

        anchors.fill: parent

        DialogCard {
            objectName: "dialogPanel"
            width: dialog.panelWidth

            IconButton {
                id: closeButton

                Layout.alignment: Qt.AlignRight
                Layout.margins: -Theme.gap
                glyph: "close"
                objectName: "dialogClose"
                text: qsTrId("General/close")
                onClicked: dialog.CloseButtonPressed()
            }
            ScrollList {
                Layout.fillHeight: true
                Layout.fillWidth: true
                endMargin: Theme.spacing
                sideMargin: 0

                Paragraph {
                    id: message

                    horizontalAlignment: dialog.alignLeft ? Text.AlignLeft : Text.AlignHCenter
                    objectName: "dialogText"
                }
            }
            RowLayout {
                Layout.fillHeight: false
                spacing: Theme.gap

                Button {
                    id: leftButton

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    objectName: "dialogLeft"
                    primary: true
                    onClicked: dialog.LeftButtonPressed()
                }
                Button {
                    id: rightButton

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    objectName: "dialogRight"
                    onClicked: dialog.RightButtonPressed()
                }
            }
        }
    }
}
