import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

StatsPage {
    id: page

    // One leaderboard: its title, its rows and the control that shows more of them.
    component Leaderboard: Card {
        id: board

        readonly property alias title: heading
        readonly property alias rows: rows
        readonly property alias showMore: more

        signal showMoreClicked

        Layout.alignment: Qt.AlignTop
        spacing: Theme.spacing

        SectionTitle {
            id: heading

            Layout.bottomMargin: Theme.spacing
            objectName: "title"
        }
        Column {
            id: rows

            Layout.fillWidth: true
            objectName: "rows"
        }
        Paragraph {
            objectName: "empty"
            quiet: true
            text: qsTrId("Stats Page/empty")
            visible: rows.children.length === 0
        }
        ShowMoreButton {
            id: more

            objectName: "more"
            onClicked: board.showMoreClicked()
        }
    }

    completedAllTimeContent: completedAllTime.rows
    completedAllTimeTitleText: completedAllTime.title
    completedMonthlyContent: completedMonthly.rows
    completedMonthlyTitleText: completedMonthly.title
    connectionsAllTimeContent: connectionsAllTime.rows
    connectionsAllTimeTitleText: connectionsAllTime.title
    connectionsMonthlyContent: connectionsMonthly.rows
    connectionsMonthlyTitleText: connectionsMonthly.title
    height: parent.height
    objectName: "statsPage"
    rankEntryTemplate: RankEntryView {}
    scrollRect: scroll
    showMoreCompletedAllTimeButton: completedAllTime.showMore
    showMoreCompletedMonthlyButton: completedMonthly.showMore
    showMoreConnectionsAllTimeButton: connectionsAllTime.showMore
    showMoreConnectionsMonthlyButton: connectionsMonthly.showMore
    userStatsText: ownCounters
    userStatsTitleText: ownName
    visible: false
    width: parent.width

    PageFrame {
        title: qsTrId("Menu/stats")

        ScrollList {
            id: scroll

            T.ScrollBar.vertical: null
            anchors.fill: parent

            Card {
                objectName: "own"

                RowLayout {
                    spacing: Theme.spacing

                    Icon {
                        color: Theme.accent
                        glyph: "account_circle"
                    }
                    SectionTitle {
                        id: ownName

                        objectName: "name"
                    }
                }
                Paragraph {
                    id: ownCounters

                    lineHeight: 1.2
                    objectName: "counters"
                }
            }
            EntryGrid {
                Leaderboard {
                    id: connectionsMonthly

                    objectName: "connectionsMonthly"
                    onShowMoreClicked: page.OnClick_ShowMoreConnectionsMonthly()
                }
                Leaderboard {
                    id: connectionsAllTime

                    objectName: "connectionsAllTime"
                    onShowMoreClicked: page.OnClick_ShowMoreConnectionsAllTime()
                }
                Leaderboard {
                    id: completedMonthly

                    objectName: "completedMonthly"
                    onShowMoreClicked: page.OnClick_ShowMoreCompletedMonthly()
                }
                Leaderboard {
                    id: completedAllTime

                    objectName: "completedAllTime"
                    onShowMoreClicked: page.OnClick_ShowMoreCompletedAllTime()
                }
            }
        }
    }
}
