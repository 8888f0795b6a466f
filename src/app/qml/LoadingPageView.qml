import Interlock
import QtQuick
import QtQuick.Layouts

Rectangle {
    readonly property alias label: label

    color: Theme.page
    height: parent.height
    objectName: "loadingPage"
    visible: false
    width: parent.width

    Blocker {}
    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacing
        width: Theme.entryWidth

        Icon {
            Layout.fillWidth: true
            color: Theme.accent
            glyph: "extension"
            size: 96
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            size: 40
            strong: true
            text: qsTrId("General/app_name")
        }
        SpinnerView {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: Theme.sectionGap
            autoSpin: true
        }
        Paragraph {
            id: label

            Layout.preferredHeight: 72
            horizontalAlignment: Text.AlignHCenter
            objectName: "loadingText"
            quiet: true
            text: qsTrId("General/loading")
            verticalAlignment: Text.AlignTop
        }
    }
}
