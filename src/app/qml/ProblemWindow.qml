import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Window

// What keeps the app from starting, in a window of its own, before any scene.
Window {
    id: window

    required property string message
    required property string okay

    color: Theme.page
    height: column.implicitHeight + 2 * Theme.sectionGap
    minimumWidth: 360
    visible: true
    width: 560

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: Theme.sectionGap
        spacing: Theme.gap

        Paragraph {
            objectName: "problemText"
            text: window.message
        }
        Button {
            Layout.alignment: Qt.AlignRight
            focus: true
            objectName: "problemOkay"
            primary: true
            text: window.okay
            onClicked: window.close()
        }
    }
}
