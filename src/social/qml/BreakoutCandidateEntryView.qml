import Interlock
import QtQuick
import QtQuick.Layouts

// One of the host's recent puzzles, with the button that makes a room of it.
BreakoutCandidateEntry {
    id: row

    component Detail: Label {
        Layout.fillWidth: true
        quiet: true
        size: Theme.detailSize
    }

    height: content.implicitHeight + 2 * Theme.spacing
    objectName: "candidate"
    textLine1: line1
    textLine2: line2
    textLine3: line3
    thumbnailImage: thumbnail.picture
    titleText: title
    width: parent ? parent.width : Theme.entryWidth

    Rectangle {
        anchors.fill: parent
        color: Theme.raised
        radius: Theme.radius
    }
    RowLayout {
        id: content

        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing + 4

        Thumbnail {
            id: thumbnail

            aspectRatio: row.aspectRatio
            implicitHeight: 48
            implicitWidth: 72
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                id: title

                Layout.fillWidth: true
                objectName: "title"
                strong: true
            }
            RowLayout {
                spacing: Theme.gap

                Detail {
                    id: line1

                    Layout.fillWidth: false
                    objectName: "pieces"
                }
                Detail {
                    id: line2

                    objectName: "progress"
                }
            }
            // Long in some languages; wraps rather than hiding how old the puzzle is.
            Detail {
                id: line3

                elide: Text.ElideNone
                objectName: "started"
                wrapMode: Text.Wrap
            }
        }
        Button {
            objectName: "add"
            text: qsTrId("Workshop Page/add_room")
            onClicked: row.OnClick_AddButton()
        }
    }
}
