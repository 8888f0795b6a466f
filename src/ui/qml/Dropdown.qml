import Interlock
import QtQuick
import QtQuick.Templates as T

// One choice among texts. `activated` fires for the user's choices alone.
T.ComboBox {
    id: control

    // Where each option is written in a language of its own (their codes), it is shown in that language's font.
    property var optionLanguages: []

    function familyAt(index) {
        return Theme.familyOf(optionLanguages[index] ?? Qt.uiLanguage)
    }

    // Taken by a click too, so that Escape and the arrow keys reach the list that the click opened.
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: Theme.touchTarget
    implicitWidth: 220
    leftPadding: 12
    opacity: enabled ? 1 : Theme.disabledOpacity
    rightPadding: 40

    background: Rectangle {
        color: Theme.surface(Theme.raised, control)
        radius: Theme.radius

        FocusRing { control: control }
    }

    contentItem: Label {
        font.family: control.familyAt(control.currentIndex)
        text: control.displayText
    }

    indicator: Icon {
        color: Theme.quietText
        glyph: control.popup.visible ? "expand_less" : "expand_more"
        height: control.height
        x: control.width - width - Theme.spacing
    }

    delegate: T.ItemDelegate {
        id: option

        required property int index
        required property string modelData

        height: Theme.touchTarget
        horizontalPadding: Theme.spacing
        hoverEnabled: true
        objectName: "option"
        text: modelData
        width: ListView.view.width

        background: Rectangle {
            color: Theme.line
            radius: Theme.radius - 4
            visible: control.highlightedIndex === option.index
        }

        contentItem: Label {
            color: control.currentIndex === option.index ? Theme.accent : Theme.text
            font.family: control.familyAt(option.index)
            text: option.text
        }
    }

    popup: ScaledPopup {
        anchor: control
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        dim: false
        // Every option, as far as the window has room; the popup itself keeps to the room there is.
        implicitHeight: control.count * Theme.touchTarget + 2 * padding
        modal: true
        padding: 4
        width: control.width

        // The box scrolls its list so that the chosen option comes first, which would hide the options above it.
        onOpened: {
            options.positionViewAtBeginning()
            options.positionViewAtIndex(control.currentIndex, ListView.Contain)
        }

        contentItem: ListView {
            id: options

            boundsBehavior: Flickable.StopAtBounds
            clip: true
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            model: control.popup.visible ? control.delegateModel : null
            objectName: "options"
            T.ScrollBar.vertical: ScrollBar {}
        }
    }
}
