import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

InfoPage {
    id: page

    connectionsContent: members
    descText: description
    height: parent.height
    infoPanel: infoCard
    linkText: link
    objectName: "infoPage"
    playerConnectionsEntryTemplate: PlayerConnectionsEntryView {}
    scrollRect: scroll
    statsText: progress
    titleText: frame.titleLabel
    visible: false
    width: parent.width

    PageFrame {
        id: frame

        hasBack: true
        title: qsTrId("Puzzle/info")
        onBack: page.OnClick_Back()

        ScrollList {
            id: scroll

            T.ScrollBar.vertical: null
            anchors.fill: parent
            maximumWidth: Theme.entryWidth

            Card {
                id: infoCard

                objectName: "about"

                Paragraph {
                    id: description

                    objectName: "description"
                }
                // The link alone is rich text, and its words are escaped.
                Text {
                    id: link

                    Layout.fillWidth: true
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodySize
                    linkColor: Theme.accent
                    objectName: "link"
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap

                    MouseArea {
                        acceptedButtons: Qt.LeftButton
                        anchors.fill: parent
                        cursorShape: link.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                        hoverEnabled: true
                        onPressed: mouse => page.OnPointerDown(link.linkAt(mouse.x, mouse.y))
                    }
                }
            }
            Card {
                objectName: "progress"

                Paragraph {
                    id: progress

                    lineHeight: 1.3
                    objectName: "stats"
                }
            }
            SectionTitle {
                Layout.topMargin: Theme.spacing
                text: qsTrId("Info Page/members")
            }
            Column {
                id: members

                Layout.fillWidth: true
                objectName: "members"
                spacing: Theme.spacing
            }
        }
    }
}
