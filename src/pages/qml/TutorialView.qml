import Interlock
import QtQuick
import QtQuick.Layouts

// A bubble at the top of the board with one thing to try at a time. The board stays free around it.
Tutorial {
    id: tutorial

    readonly property int tourLength: Tutorial.CONCLUSION + 1

    closeButton: close
    height: card.height
    nextButton: next
    objectName: "tutorial"
    text: message
    transition: transition
    visible: false
    width: Math.min(Theme.entryWidth, parent.width - 2 * (Theme.touchTarget + 2 * Theme.spacing))
    x: (parent.width - width) / 2
    y: Theme.spacing + (main.topCutout ? Theme.cutoutHeight : 0) + 2 * Theme.touchTarget + Theme.gap

    GUITransition { id: transition }
    Blocker {}
    Card {
        id: card

        border.color: Theme.line
        color: Qt.alpha(Theme.card, 0.96)
        radius: Theme.gap
        width: parent.width

        RowLayout {
            spacing: Theme.gap

            Icon {
                Layout.alignment: Qt.AlignTop
                color: Theme.accent
                glyph: tutorial.curStep === Tutorial.OPEN_PUZZLE ? "public" : "lightbulb"
                size: 32
            }
            Paragraph {
                id: message

                objectName: "tutorialText"
            }
        }
        RowLayout {
            spacing: Theme.spacing

            // How far the tour has come.
            Row {
                Layout.fillWidth: true
                spacing: 6
                visible: tutorial.curStep !== Tutorial.OPEN_PUZZLE

                Repeater {
                    model: tutorial.tourLength

                    Rectangle {
                        required property int index

                        color: index <= tutorial.curStep ? Theme.accent : Theme.line
                        height: 8
                        radius: 4
                        width: index === tutorial.curStep ? 20 : 8
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                visible: tutorial.curStep === Tutorial.OPEN_PUZZLE
            }
            Button {
                id: next

                objectName: "tutorialNext"
                primary: true
                text: qsTrId("General/next")
                onClicked: tutorial.OnClick_Advance()
            }
            Button {
                id: close

                objectName: "tutorialClose"
                primary: true
                text: qsTrId("General/okay")
                onClicked: tutorial.OnClick_Advance()
            }
        }
    }
}
