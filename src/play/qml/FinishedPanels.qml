import QtQuick
import QtQuick.Layouts

// Kept low, and the finished picture is framed above them.
Item {
    readonly property alias nameInput: name
    readonly property alias commentInput: comment
    readonly property alias finishedPanel: finishedPanel

    component ReturnButton: Button {
        Layout.fillWidth: true
        objectName: "return"
        primary: true
        text: main.return_button_text
        onClicked: main.NavigateBack()
    }

    anchors.fill: parent

    BoardPanel {
        id: finishedPanel

        closable: false
        detail: main.finishedTime
        objectName: "finishedPanel"
        open: main.finishedPanelOpen
        title: qsTrId("Puzzle/finished")

        RowLayout {
            spacing: Theme.spacing

            TextField {
                id: name

                implicitWidth: 136
                maximumLength: 100
                objectName: "name"
                placeholderText: qsTrId("Puzzle/your_name")
            }
            TextField {
                id: comment

                Layout.fillWidth: true
                maximumLength: 1000
                objectName: "comment"
                placeholderText: qsTrId("Puzzle/comment")
                onAccepted: main.OnClick_Send()
            }
            IconButton {
                enabled: name.length > 0
                glyph: "send"
                ink: Theme.accent
                objectName: "send"
                text: qsTrId("Puzzle/send_comment")
                onClicked: main.OnClick_Send()
            }
        }
        ReturnButton {}
    }
    BoardPanel {
        closable: false
        objectName: "submitPanel"
        open: main.submitPanelOpen
        title: qsTrId("Puzzle/thanks")

        ReturnButton {}
    }
}
