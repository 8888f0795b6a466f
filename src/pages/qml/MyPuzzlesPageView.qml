import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

MyPuzzlesPage {
    id: page

    completedContent: completed.rows
    completedPanel: completed
    height: parent.height
    inProgressContent: inProgress.rows
    inProgressPanel: inProgress
    objectName: "myPuzzlesPage"
    rowTemplate: InstanceEntryView {}
    showMoreCompletePanel: moreCompleted
    showMoreInProgressPanel: moreInProgress
    visible: false
    width: parent.width

    PageFrame {
        title: qsTrId("Menu/my_puzzles")

        actions: Button {
            Layout.rightMargin: Theme.pageMargin - Theme.gap
            glyph: "add"
            objectName: "goToLibrary"
            text: qsTrId("My Puzzles Page/new_puzzle")
            onClicked: page.OnClick_GoToLibrary()
        }

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            EntrySection {
                id: inProgress

                objectName: "inProgress"
                title: qsTrId("My Puzzles Page/in_progress")
            }
            ShowMoreButton {
                id: moreInProgress

                objectName: "moreInProgress"
                onClicked: page.OnClick_ShowMoreInProgress()
            }
            EntrySection {
                id: completed

                objectName: "completed"
                title: qsTrId("My Puzzles Page/completed")
            }
            ShowMoreButton {
                id: moreCompleted

                objectName: "moreCompleted"
                onClicked: page.OnClick_ShowMoreComplete()
            }
            EmptyState {
                glyph: "extension"
                objectName: "empty"
                text: qsTrId("My Puzzles Page/empty")
                visible: ![inProgress, moreInProgress, completed, moreCompleted].some(part => part.visible)

                Button {
                    Layout.alignment: Qt.AlignHCenter
                    primary: true
                    text: qsTrId("My Puzzles Page/go_to_library")
                    onClicked: page.OnClick_GoToLibrary()
                }
            }
        }
    }
}
