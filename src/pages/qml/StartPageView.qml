import Interlock
import QtQuick
import QtQuick.Layouts

StartPage {
    id: page

    component Caption: Paragraph {
        quiet: true
        size: Theme.detailSize
    }

    descText: description
    height: parent.height
    image: image
    linkText: link
    objectName: "startPage"
    openDropdown: openChoice
    openPanel: openPanel
    piecesDropdown: pieces
    rotateToggle: rotate
    showBoxToggle: showBox
    sortToggle: sort
    titleText: frame.titleLabel
    visible: false
    width: parent.width

    PageFrame {
        id: frame

        hasBack: true
        onBack: page.OnClick_Back()

        ScrollList {
            id: list

            anchors.fill: parent
            endMargin: Math.max(Theme.gap, (height - columnHeight) / 2)

            GridLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false
                columnSpacing: 2 * Theme.sectionGap
                columns: page.verticalLayout ? 1 : 2
                rowSpacing: Theme.gap

                ColumnLayout {
                    Layout.alignment: Qt.AlignCenter
                    Layout.fillHeight: false
                    Layout.preferredWidth: Math.max(image.implicitWidth, 320)
                    spacing: Theme.spacing

                    PictureFrame {
                        id: image

                        Layout.alignment: Qt.AlignHCenter
                        Layout.bottomMargin: Theme.spacing
                        crop: true
                        objectName: "image"
                        surface: Theme.page
                    }
                    Paragraph {
                        id: description

                        horizontalAlignment: Text.AlignHCenter
                        objectName: "description"
                        quiet: true
                    }
                    LinkButton {
                        id: link

                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillWidth: true
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        objectName: "link"
                        onClicked: page.OnClick_Link()
                    }
                }
                Card {
                    Layout.preferredWidth: page.verticalLayout ? Theme.entryWidth : 420
                    padding: Theme.sectionGap

                    Caption { text: qsTrId("Start Page/num_pieces") }
                    Dropdown {
                        id: pieces

                        Accessible.name: qsTrId("Start Page/num_pieces")
                        Layout.bottomMargin: Theme.spacing
                        Layout.fillWidth: true
                        objectName: "pieces"
                    }
                    ColumnLayout {
                        id: openPanel

                        Layout.bottomMargin: Theme.spacing
                        spacing: Theme.spacing

                        Caption { text: qsTrId("Start Page/who_can_join") }
                        Dropdown {
                            id: openChoice

                            Accessible.name: qsTrId("Start Page/who_can_join")
                            Layout.fillWidth: true
                            objectName: "open"
                            onActivated: page.OnValueChanged_Open()
                        }
                    }
                    ColumnLayout {
                        spacing: 0

                        Toggle {
                            id: rotate

                            Layout.fillWidth: true
                            objectName: "rotate"
                            text: qsTrId("Start Page/rotate_pieces")
                        }
                        Toggle {
                            id: sort

                            Layout.fillWidth: true
                            objectName: "sort"
                            text: qsTrId("Start Page/allow_auto_sort")
                        }
                        Toggle {
                            id: showBox

                            Layout.fillWidth: true
                            objectName: "showBox"
                            text: qsTrId("Start Page/show_box")
                        }
                    }
                    Button {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacing
                        glyph: "play_arrow"
                        implicitHeight: 56
                        objectName: "start"
                        primary: true
                        text: qsTrId("Start Page/start_puzzle")
                        onClicked: page.OnClick_StartPuzzle1()
                    }
                }
            }
        }
    }
}
