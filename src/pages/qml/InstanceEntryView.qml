import Interlock
import QtQuick
import QtQuick.Layouts

InstanceEntry {
    id: row

    component Detail: Label {
        Layout.fillWidth: true
        quiet: true
        size: Theme.detailSize
    }

    button1: button1
    button2: button2
    implicitHeight: card.implicitHeight
    implicitWidth: Theme.entryWidth
    objectName: "instanceRow"
    removeButton: removeButton
    textLine1: line1
    textLine2: line2
    textLine3: line3
    thumbnailImage: thumbnail.picture
    titleText: title

    Card {
        id: card

        anchors.fill: parent
        spacing: Theme.gap

        RowLayout {
            spacing: Theme.gap

            Thumbnail {
                id: thumbnail

                aspectRatio: row.aspectRatio
                implicitHeight: 130
                implicitWidth: 208
            }
            ColumnLayout {
                Layout.fillHeight: false
                spacing: Theme.spacing / 2

                SectionTitle {
                    id: title

                    objectName: "title"
                }
                Detail {
                    id: line1

                    objectName: "line1"
                    quiet: false
                }
                Detail {
                    id: line2

                    objectName: "line2"
                }
                Detail {
                    id: line3

                    objectName: "line3"
                }
            }
        }
        RowLayout {
            spacing: Theme.spacing

            Button {
                id: button1

                Layout.fillWidth: true
                objectName: "button1"
                primary: true
                onClicked: row.OnClick_Button1()
            }
            Button {
                id: button2

                Layout.fillWidth: true
                objectName: "button2"
                visible: false
                onClicked: row.OnClick_Button2()
            }
            IconButton {
                id: removeButton

                glyph: "delete"
                ink: Theme.quietText
                objectName: "remove"
                text: qsTrId("General/remove")
                onClicked: row.OnClick_Remove()
            }
        }
    }
}
