import Interlock
import QtQuick

// All that lies over the board. The top edge belongs to the members' names, and its right corner to the chat.
Item {
    id: controls

    readonly property alias board: board
    readonly property alias chatButton: chat
    readonly property alias commentInput: finished.commentInput
    readonly property alias debugText: debugText
    readonly property alias markerCanvas: markerCanvas
    readonly property alias nameInput: finished.nameInput
    readonly property alias selectionBox: selectionBox
    readonly property alias timerText: timer
    readonly property real topMargin: Theme.spacing + (main.topCutout ? Theme.cutoutHeight : 0)
    required property Item chatPanel

    anchors.fill: parent
    objectName: "puzzleControls"
    visible: main.puzzleControlsShown

    VDKJigsaw {
        id: board

        allowRotateToggle: developerPanel.allowRotateToggle
        allowSortToggle: developerPanel.allowSortToggle
        finishedPanel: finished.finishedPanel
        longestSideInput: developerPanel.longestSideInput
        qualityDropdown: developerPanel.qualityDropdown
        showFramerateToggle: developerPanel.showFramerateToggle
        title_text: title
    }

    Item { id: markerCanvas }
    Rectangle {
        id: selectionBox

        border.color: Theme.accent
        border.width: 2
        color: Qt.alpha(Theme.accent, 0.15)
        objectName: "selectionBox"
        radius: Theme.spacing / 2
        visible: false
    }
    // The finished picture's title. An open chat in its way sends it beside the chat where it fits there, else beneath.
    BoardLabel {
        id: title

        readonly property real topY: controls.topMargin + Theme.touchTarget
        readonly property real besideButtons: Theme.touchTarget + 2 * Theme.spacing
        readonly property real roomBesideChat: controls.chatPanel.x - Theme.spacing - besideButtons
        readonly property bool chatInWay: controls.chatPanel.visible && controls.chatPanel.y < topY + height
                                          && (parent.width + width) / 2 > controls.chatPanel.x - Theme.spacing
        readonly property bool besideChat: chatInWay && width <= roomBesideChat

        color: "white"
        font.letterSpacing: 3
        horizontalAlignment: Text.AlignHCenter
        leftPadding: Theme.sectionGap
        objectName: "title"
        opacity: 0
        size: Theme.pageTitleSize
        strong: true
        visible: opacity > 0 && text !== ""
        width: Math.min(implicitWidth, parent.width - 2 * Theme.topBarHeight)
        x: besideChat ? besideButtons + (roomBesideChat - width) / 2 : (parent.width - width) / 2
        y: chatInWay && !besideChat ? controls.chatPanel.y + controls.chatPanel.height + Theme.spacing : topY
    }

    Column {
        spacing: Theme.spacing
        x: Theme.spacing
        y: controls.topMargin

        BoardButton {
            glyph: "arrow_back"
            objectName: "back"
            text: qsTrId("Puzzle/leave")
            onClicked: main.NavigateBack()
        }
        BoardButton {
            glyph: "build"
            objectName: "developer"
            text: qsTrId("Puzzle/developer")
            visible: main.developerButtonShown
            onClicked: board.OpenAdminPanel()
        }
        BoardLabel {
            id: debugText

            objectName: "frameRate"
            size: Theme.detailSize
            visible: main.showFramerate
        }
    }
    Column {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        spacing: Theme.spacing
        y: controls.topMargin

        ChatButton {
            id: chat

            visible: false
        }
        MuteButton { visible: main.puzzleMuteButtonShown }
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        BoardButton {
            glyph: "select_all"
            highlighted: main.selectModeOn
            objectName: "select"
            text: qsTrId("Puzzle/select")
            onClicked: main.OnClick_Select()
        }
        BoardLabel {
            id: timer

            height: Theme.touchTarget
            objectName: "timer"
            strong: true
            visible: false
        }
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        anchors.right: parent.right
        spacing: Theme.spacing

        BoardButton {
            glyph: "group_add"
            objectName: "friends"
            text: qsTrId("Puzzle/friends")
            onClicked: main.OnClick_Friends()
        }
        BoardButton {
            glyph: "music_note"
            objectName: "music"
            text: qsTrId("Menu/music")
            onClicked: main.OnClick_Music()
        }
        BoardButton {
            glyph: "info_outline"
            objectName: "info"
            text: qsTrId("Puzzle/info")
            onClicked: main.OnClick_Info()
        }
        BoardButton {
            glyph: "help_outline"
            objectName: "help"
            text: qsTrId("Menu/help")
            onClicked: main.OnClick_Help()
        }
    }

    SortPanels { board: controls.board }
    FinishedPanels { id: finished }
    DeveloperPanel {
        id: developerPanel

        board: controls.board
    }
}
