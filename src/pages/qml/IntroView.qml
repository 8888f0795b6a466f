import Interlock
import QtQuick
import QtQuick.Layouts

// A greeting over everything, which asks a new user for a name and then points at where play begins.
Intro {
    id: intro

    readonly property bool atMenu: curStep === Intro.MENU

    anchors.fill: parent
    baseTransition: baseTransition
    button: button
    introBaseObject: intro
    objectName: "intro"
    scalePanel: scalePanel
    text: message
    transition: bubbleTransition
    usernameInput: username.input
    usernamePanel: username
    visible: false

    GUITransition {
        id: baseTransition

        transitionDuration: Theme.slow / 1000
    }
    // Only the steps after the name may be passed over.
    DialogKeys {
        cancelButton: intro.curStep === Intro.NAME ? null : button
        defaultButton: button
    }
    Item {
        anchors.fill: parent

        Scrim {}
        ScalePanel {
            id: scalePanel

            anchors.fill: parent

            // The menu button lies beneath the scrim, so at the menu's step a ring shows where it is.
            Rectangle {
                border.color: Theme.accent
                border.width: 2
                color: "transparent"
                height: Theme.touchTarget
                radius: height / 2
                visible: intro.atMenu
                width: height
                x: Theme.gap
                y: (Theme.topBarHeight - height) / 2
            }

            // At the menu's step the bubble sits beneath the menu button, and points up at it.
            Item {
                id: holder

                height: bubble.height + pointer.height
                transformOrigin: intro.atMenu ? Item.TopLeft : Item.Center
                width: Math.min(Theme.entryWidth, scalePanel.width - 2 * Theme.gap)
                x: intro.atMenu ? Theme.spacing : (scalePanel.width - width) / 2
                y: intro.atMenu ? Theme.topBarHeight - Theme.spacing : (scalePanel.height - height) / 2

                Item {
                    anchors.fill: parent

                    GUITransition { id: bubbleTransition }
                    Rectangle {
                        id: pointer

                        border.color: Theme.line
                        color: Theme.card
                        height: intro.atMenu ? 20 : 0
                        rotation: 45
                        visible: intro.atMenu
                        width: height
                        // Under the middle of the menu button, which sits a gap in from the window's edge.
                        x: Theme.gap + Theme.touchTarget / 2 - holder.x - width / 2
                        y: height / 2
                    }
                    Card {
                        id: bubble

                        border.color: Theme.line
                        objectName: "introBubble"
                        padding: Theme.sectionGap
                        radius: Theme.gap
                        spacing: Theme.gap
                        width: parent.width
                        y: pointer.height

                        RowLayout {
                            spacing: Theme.gap

                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                color: Theme.accent
                                implicitHeight: 56
                                implicitWidth: 56
                                radius: width / 2

                                Icon {
                                    anchors.centerIn: parent
                                    color: Theme.textOnAccent
                                    glyph: intro.atMenu ? "menu" : intro.curStep === Intro.START_PUZZLE ? "photo_library" : "extension"
                                    size: 32
                                }
                            }
                            Paragraph {
                                id: message

                                Layout.alignment: Qt.AlignVCenter
                                objectName: "introText"
                            }
                        }
                        Field {
                            id: username

                            label: qsTrId("Account/username")
                            name: "introUsername"
                            onAccepted: intro.ButtonPressed()
                        }
                        Button {
                            id: button

                            Layout.alignment: Qt.AlignRight
                            Layout.minimumWidth: 140
                            objectName: "introButton"
                            primary: true
                            onClicked: intro.ButtonPressed()
                        }
                    }
                }
            }
        }
    }
}
