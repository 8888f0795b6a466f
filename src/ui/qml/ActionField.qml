import QtQuick
import QtQuick.Layouts

// A labelled line of input with the button that acts on it. Return does what the button does.
ColumnLayout {
    id: field

    property string label
    property string name
    property alias buttonText: button.text
    property alias primary: button.primary
    readonly property alias input: input

    signal triggered

    Layout.fillWidth: true
    spacing: Theme.spacing / 2

    Paragraph {
        quiet: true
        size: Theme.detailSize
        text: field.label
    }
    RowLayout {
        spacing: Theme.spacing

        TextField {
            id: input

            Accessible.name: field.label
            Layout.fillWidth: true
            objectName: field.name
            onAccepted: field.triggered()
        }
        Button {
            id: button

            objectName: field.name + "Button"
            onClicked: field.triggered()
        }
    }
}
