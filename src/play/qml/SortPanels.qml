import Interlock
import QtQuick
import QtQuick.Layouts

// The choice of what to bring to the marker, and the two panels that it may lead on to.
Item {
    id: panels

    required property VDKJigsaw board

    anchors.fill: parent

    BoardPanel {
        keepClear: panels.board.markerArea
        objectName: "sortPanel"
        open: panels.board.sortPanelOpen
        title: qsTrId("Puzzle/sort_title")
        onCloseClicked: panels.board.CloseSortRequest()

        RowLayout {
            spacing: Theme.spacing

            SortChoice {
                glyph: "border_outer"
                objectName: "edges"
                text: qsTrId("Puzzle/sort_edges")
                onClicked: panels.board.OnClick_SortEdges()
            }
            SortChoice {
                glyph: "palette"
                objectName: "color"
                text: qsTrId("Puzzle/sort_color")
                onClicked: panels.board.OpenSortByColorRequest()
            }
            SortChoice {
                glyph: "view_module"
                objectName: "sections"
                text: qsTrId("Puzzle/sort_sections")
                onClicked: panels.board.OnClick_SortBySection()
            }
            SortChoice {
                glyph: "open_with"
                objectName: "group"
                text: qsTrId("Puzzle/sort_group")
                onClicked: panels.board.OpenMoveGroupRequest()
            }
        }
    }
    BoardPanel {
        keepClear: panels.board.markerArea
        objectName: "sortByColorPanel"
        open: panels.board.sortByColorPanelOpen
        title: qsTrId("Puzzle/color_title")
        onCloseClicked: panels.board.CloseSortRequest()

        RowLayout {
            spacing: Theme.gap

            Rectangle {
                border.color: Theme.text
                border.width: 2
                color: panels.board.colorSwatch
                implicitHeight: Theme.touchTarget
                implicitWidth: Theme.touchTarget
                objectName: "swatch"
                radius: height / 2
            }
            Paragraph {
                quiet: true
                size: Theme.detailSize
                text: qsTrId("Puzzle/color_hint")
            }
            Button {
                objectName: "sort"
                primary: true
                text: qsTrId("Puzzle/sort")
                onClicked: panels.board.OnClick_SortByColor()
            }
        }
    }
    BoardPanel {
        keepClear: panels.board.markerArea
        objectName: "moveGroupPanel"
        open: panels.board.moveGroupPanelOpen
        title: qsTrId("Puzzle/group_title")
        onCloseClicked: panels.board.CloseSortRequest()

        RowLayout {
            spacing: Theme.gap

            Paragraph {
                quiet: true
                size: Theme.detailSize
                text: qsTrId("Puzzle/group_hint")
            }
            Button {
                objectName: "move"
                primary: true
                text: qsTrId("Puzzle/move")
                onClicked: panels.board.OnClick_MoveGroup()
            }
        }
    }
}
