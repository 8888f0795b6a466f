import Interlock
import QtQuick
import QtQuick.Layouts

// On the board it lies beneath the buttons and the title along the top, and beneath the tutorial's tip; on a page, at
// its foot, away from the heading. Either way it keeps clear of the open chat: beside it where there is room, else
// beneath it.
Notification {
    id: banner

    // The chat panel, whose lines stay readable.
    property Item chat
    // The tutorial's bubble, whose tip is often about what the banner tells.
    property Item tip
    readonly property bool onBoard: main.puzzleControlsShown
    readonly property real tipBottom: onBoard && tip !== null && tip.visible ? tip.y + tip.height + Theme.spacing : 0
    readonly property real boardTop: Math.max(tipBottom, (main.topCutout ? Theme.cutoutHeight : 0) + 2 * Theme.spacing + 2 * Theme.touchTarget)
    // Where the banner goes is decided for a banner of one line, since its height follows from the width it is given.
    readonly property real oneLine: 2 * Theme.gap + Theme.iconSize
    readonly property real wantedTop: onBoard ? boardTop : parent.height - Theme.gap - oneLine
    readonly property real fullWidth: Math.min(Theme.entryWidth, parent.width - 2 * Theme.spacing)
    readonly property bool chatShown: chat !== null && chat.visible
    readonly property bool wouldCoverChat: chatShown && wantedTop < chat.y + chat.height && wantedTop + oneLine > chat.y
                                           && (parent.width + fullWidth) / 2 > chat.x
    // Between the buttons along the left edge and the chat.
    readonly property real roomBesideChat: chatShown ? chat.x - Theme.spacing - (Theme.touchTarget + 2 * Theme.spacing) : 0
    readonly property bool besideChat: wouldCoverChat && roomBesideChat >= Theme.entryWidth * 2 / 3

    height: button.implicitHeight
    notificationText: button
    transition: transition
    visible: false
    width: besideChat ? Math.min(fullWidth, roomBesideChat) : fullWidth
    x: besideChat ? Theme.touchTarget + 2 * Theme.spacing + (roomBesideChat - width) / 2 : (parent.width - width) / 2
    y: wouldCoverChat && !besideChat ? Math.min(Math.max(chat.y + chat.height + Theme.spacing, tipBottom), parent.height - Theme.spacing - height)
                                     : onBoard ? boardTop : parent.height - Theme.gap - height

    GUITransition { id: transition }
    Pressable {
        id: button

        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        objectName: "banner"
        padding: Theme.gap
        onClicked: banner.OnClick_Notification()

        background: Rectangle {
            border.color: Theme.accent
            color: banner.leadsSomewhere ? Theme.surface(Theme.raised, button) : Theme.raised
            radius: Theme.radius
        }

        contentItem: RowLayout {
            spacing: Theme.gap

            Icon {
                color: Theme.accent
                glyph: "notifications"
            }
            Paragraph {
                elide: Text.ElideRight
                maximumLineCount: 8
                text: button.text
            }
            Icon {
                glyph: "chevron_right"
                visible: banner.leadsSomewhere
            }
        }
    }
}
