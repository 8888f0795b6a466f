import Interlock
import QtQuick
import QtQuick.Layouts

// A bubble at the top of the board with one thing to try at a time. The board stays free around it. The open chat,
// which lies above it, would hide its buttons, so the bubble goes beside the chat where there is room, else beneath it.
Tutorial {
    id: tutorial

    readonly property int tourLength: Tutorial.CONCLUSION + 1
    property Item chat
    readonly property real wantedY: Theme.spacing + (main.topCutout ? Theme.cutoutHeight : 0) + 2 * Theme.touchTarget + Theme.gap
    readonly property real fullWidth: Math.min(Theme.entryWidth, parent.width - 2 * (Theme.touchTarget + 2 * Theme.spacing))
    // Decided for the bubble's top alone, since its height follows from the width it is given.
    readonly property bool chatInWay: chat !== null && chat.visible && wantedY < chat.y + chat.height
                                      && (parent.width + fullWidth) / 2 > chat.x - Theme.spacing
    // Between the buttons along the left edge and the chat.
    readonly property real roomBesideChat: chatInWay ? chat.x - Theme.spacing - (Theme.touchTarget + 2 * Theme.spacing) : 0
    readonly property bool besideChat: chatInWay && roomBesideChat >= Theme.entryWidth * 2 / 3

    closeButton: close
    height: card.height
    nextButton: next
    objectName: "tutorial"
    text: message
    transition: transition
    visible: false
    width: besideChat ? Math.min(fullWidth, roomBesideChat) : fullWidth
    x: besideChat ? Theme.touchTarget + 2 * Theme.spacing + (roomBesideChat - width) / 2 : (parent.width - width) / 2
    y: chatInWay && !besideChat ? Math.min(chat.y + chat.height + Theme.spacing, parent.height - Theme.spacing - height) : wantedY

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

                // The tour's bubble is as tall as its tallest step, so that Next stays where it was pressed.
                Layout.minimumHeight: tutorial.curStep === Tutorial.OPEN_PUZZLE ? 0 : tourTexts.tallest
                objectName: "tutorialText"
            }
        }
        Item {
            id: tourTexts

            readonly property real tallest: {
                let height = 0;
                for (let index = 0; index < measures.count; ++index)
                    height = Math.max(height, measures.itemAt(index)?.implicitHeight ?? 0);
                return height;
            }

            visible: false

            Repeater {
                id: measures

                model: tutorial.tourTexts

                Paragraph {
                    required property string modelData

                    text: modelData
                    width: message.width
                }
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
