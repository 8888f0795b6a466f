import Interlock
import QtQuick
import QtQuick.Layouts

// A form's field: its label above it, and right beneath it an error that is shown with ShowText. A field that reports
// errors keeps a line for them, so that the fields beneath stay where they are when one shows.
ColumnLayout {
    id: field

    property string label
    property string name
    property bool reportsErrors: false
    property alias password: input.password
    readonly property alias input: input
    readonly property alias error: error

    signal accepted

    Layout.fillWidth: true
    spacing: Theme.spacing / 2

    Paragraph {
        quiet: true
        size: Theme.detailSize
        text: field.label
    }
    TextField {
        id: input

        Accessible.name: field.label
        Layout.fillWidth: true
        objectName: field.name
        onAccepted: field.accepted()
    }
    Item {
        Layout.fillWidth: true
        // An error longer than its line still shows whole.
        implicitHeight: Math.max(line.height, error.visible ? error.implicitHeight : 0)
        visible: field.reportsErrors || error.text !== ""

        FontMetrics {
            id: line

            font: error.font
        }
        Paragraph {
            id: error

            color: Theme.error
            objectName: field.name + "Error"
            size: Theme.detailSize
            visible: false
            width: parent.width
        }
    }
}
