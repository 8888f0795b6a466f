import Interlock
import QtQuick
import QtQuick.Layouts

// A form's field: its label above it, and beneath it an error that is shown with ShowText.
ColumnLayout {
    id: field

    property string label
    property string name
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
    Paragraph {
        id: error

        color: Theme.error
        objectName: field.name + "Error"
        size: Theme.detailSize
        visible: false
    }
}
