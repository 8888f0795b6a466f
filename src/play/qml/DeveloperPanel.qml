import Interlock
import QtQuick
import QtQuick.Layouts

BoardPanel {
    id: panel

    required property VDKJigsaw board
    readonly property alias longestSideInput: side
    readonly property alias allowRotateToggle: rotate
    readonly property alias allowSortToggle: sort
    readonly property alias showFramerateToggle: framerate
    readonly property alias qualityDropdown: quality

    objectName: "adminPanel"
    open: board.adminPanelOpen
    title: qsTrId("Puzzle/developer")
    onCloseClicked: board.CloseAdminPanel()

    Toggle {
        id: rotate

        Layout.fillWidth: true
        objectName: "rotate"
        text: qsTrId("Start Page/rotate_pieces")
        onToggled: panel.board.OnChange_AllowRotate()
    }
    Toggle {
        id: sort

        Layout.fillWidth: true
        objectName: "allowSort"
        text: qsTrId("Start Page/allow_auto_sort")
        onToggled: panel.board.OnChange_AllowSort()
    }
    Toggle {
        id: framerate

        Layout.fillWidth: true
        objectName: "showFramerate"
        text: qsTrId("Puzzle/show_framerate")
        onToggled: panel.board.OnChange_ShowFramerate()
    }
    RowLayout {
        Paragraph { text: qsTrId("Puzzle/quality") }
        Dropdown {
            id: quality

            Accessible.name: qsTrId("Puzzle/quality")
            objectName: "quality"
            onActivated: panel.board.OnChange_Quality()
        }
    }
    RowLayout {
        spacing: Theme.spacing

        Paragraph { text: qsTrId("Puzzle/pieces_per_side") }
        TextField {
            id: side

            Accessible.name: qsTrId("Puzzle/pieces_per_side")
            implicitWidth: 72
            objectName: "side"
        }
        Button {
            objectName: "restart"
            primary: true
            text: qsTrId("Puzzle/restart")
            onClicked: panel.board.OnClick_Restart()
        }
    }
}
