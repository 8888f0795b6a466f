import Interlock
import QtQuick
import QtQuick.Layouts

// A page that is one form: a few words on what it is for, its fields, and its one button.
PageFrame {
    id: frame

    default property alias fields: fields.data
    property alias introduction: introduction.text
    property alias action: button.text

    signal submitted

    hasBack: true

    content: ScrollList {
        anchors.fill: parent
        endMargin: Theme.sectionGap
        maximumWidth: Theme.entryWidth
        spacing: Theme.sectionGap

        Paragraph { id: introduction }
        ColumnLayout {
            id: fields

            spacing: Theme.gap
        }
        Button {
            id: button

            Layout.fillWidth: true
            objectName: "submit"
            primary: true
            onClicked: frame.submitted()
        }
    }
}
