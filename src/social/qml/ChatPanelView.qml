import Interlock
import QtQuick
import QtQuick.Layouts

ChatPanel {
    id: panel

    // The buttons along the right edge stay free.
    anchors.right: parent.right
    anchors.rightMargin: Theme.touchTarget + 2 * Theme.spacing
    buttonFlashColor: Qt.darker(Theme.accent, 1.2)
    buttonNormalColor: Theme.overBoard
    buttonOnColor: Theme.accent
    chatContent: lines
    chatScrollRect: log
    height: 240
    inputField: input
    lineTemplate: ChatLineView {}
    objectName: "chatPanel"
    visible: false
    width: 360

    Rectangle {
        anchors.fill: parent
        border.color: Theme.line
        color: Theme.overBoard
        radius: Theme.radius
    }
    Blocker {}
    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollList {
            id: log

            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.margins: 1
            endMargin: Theme.spacing
            objectName: "log"
            sideMargin: Theme.gap

            Column {
                id: lines

                Layout.fillWidth: true
                spacing: Theme.spacing / 2
            }
        }
        RowLayout {
            Layout.fillHeight: false
            Layout.leftMargin: Theme.spacing
            Layout.rightMargin: Theme.spacing / 2
            spacing: Theme.spacing / 2

            TextField {
                id: input

                Layout.fillWidth: true
                objectName: "chatInput"
                placeholderText: qsTrId("Chat/placeholder")
                onAccepted: panel.OnEndEdit()
            }
            IconButton {
                glyph: "send"
                ink: input.length > 0 ? Theme.accent : Theme.quietText
                objectName: "send"
                text: qsTrId("Chat/send")
                onClicked: panel.OnClick_Send()
            }
        }
        MouseArea {
            id: resizeBar

            Accessible.name: qsTrId("Chat/resize")
            Accessible.role: Accessible.Grip
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            cursorShape: Qt.SizeVerCursor
            hoverEnabled: true
            objectName: "resizeBar"
            onPositionChanged: mouse => panel.OnDrag(mapToItem(panel, mouse.x, mouse.y))
            onPressed: mouse => panel.OnPointerDown(mapToItem(panel, mouse.x, mouse.y))
            onReleased: panel.OnPointerUp()
            onCanceled: panel.OnPointerUp()

            Rectangle {
                anchors.centerIn: parent
                color: resizeBar.pressed ? Theme.accent : resizeBar.containsMouse ? Theme.text : Theme.quietText
                height: 4
                radius: height / 2
                width: Theme.touchTarget
            }
        }
    }
}
