import Interlock
import QtQuick
import QtQuick.Templates as T

OpenPuzzlesPage {
    id: page

    height: parent.height
    objectName: "openPuzzlesPage"
    openPuzzlesContent: rows
    rowTemplate: InstanceEntryView {}
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/open_puzzles")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            Paragraph {
                quiet: true
                text: qsTrId("Open Puzzles Page/introduction")
                visible: !page.noneAreOpen
            }
            EntryGrid { id: rows }
            EmptyState {
                glyph: "public"
                objectName: "empty"
                text: qsTrId("Open Puzzles Page/empty")
                visible: page.noneAreOpen
            }
        }
    }
}
