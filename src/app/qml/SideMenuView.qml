import Interlock
import QtQuick
import QtQuick.Layouts

SideMenu {
    id: menu

    readonly property alias usernameText: usernameText
    readonly property alias emailText: emailText
    readonly property alias customPuzzlesEntry: customPuzzlesEntry
    readonly property alias exitEntry: exitEntry
    property real shown: open ? 1 : 0

    anchors.fill: parent
    objectName: "sideMenu"
    visible: shown > 0

    Behavior on shown {
        NumberAnimation {
            duration: Theme.slow
            easing.type: Easing.OutCubic
        }
    }

    Scrim {
        opacity: menu.shown
        onClicked: menu.Close()
    }
    Rectangle {
        color: Theme.card
        height: parent.height
        width: 320
        x: (menu.shown - 1) * width

        Blocker {}
        Rectangle {
            id: header

            color: Theme.raised
            width: parent.width

            AdaptTopPanelToCutout {
                heightAdd: Theme.cutoutHeight
                heightBase: Theme.topBarHeight
                modifyHeight: true
            }
            RowLayout {
                anchors.bottom: parent.bottom
                height: Theme.topBarHeight
                spacing: 12
                width: parent.width - x - Theme.spacing
                x: 20

                Icon {
                    color: Theme.accent
                    glyph: "account_circle"
                    size: 32
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    SectionTitle {
                        id: usernameText

                        objectName: "menuUsername"
                    }
                    Label {
                        id: emailText

                        Layout.fillWidth: true
                        objectName: "menuEmail"
                        quiet: true
                        size: Theme.detailSize
                    }
                }
                // Up here, the entries below fit a laptop's screen without scrolling.
                IconButton {
                    id: exitEntry

                    glyph: "power_settings_new"
                    objectName: "menuExit"
                    text: qsTrId("Menu/exit")
                    visible: false
                    onClicked: main.OnMenu_Exit()
                }
            }
        }
        // A whole number of entries high, and at rest a whole number of entries from the top, so that where the
        // entries do not all fit, none is cut at either end.
        ScrollList {
            endMargin: 0
            objectName: "menuEntries"
            height: Math.floor((parent.height - y - Theme.spacing) / Theme.touchTarget) * Theme.touchTarget
            sideMargin: Theme.spacing
            spacing: 0
            step: Theme.touchTarget
            width: parent.width
            y: header.height + Theme.spacing

            MenuEntry {
                glyph: "home"
                objectName: "menuHome"
                text: qsTrId("Menu/home")
                onClicked: main.OnMenu_Home()
            }
            MenuEntry {
                glyph: "photo_library"
                objectName: "menuLibrary"
                text: qsTrId("Menu/library")
                onClicked: main.OnMenu_Library()
            }
            MenuEntry {
                glyph: "extension"
                objectName: "menuMyPuzzles"
                text: qsTrId("Menu/my_puzzles")
                onClicked: main.OnMenu_MyPuzzles()
            }
            MenuEntry {
                glyph: "login"
                objectName: "menuJoin"
                text: qsTrId("Menu/join")
                onClicked: main.OnMenu_Join()
            }
            MenuEntry {
                glyph: "public"
                objectName: "menuOpenPuzzles"
                text: qsTrId("Menu/open_puzzles")
                onClicked: main.OnMenu_OpenPuzzles()
            }
            MenuEntry {
                glyph: "groups"
                objectName: "menuWorkshops"
                text: qsTrId("Menu/workshops")
                onClicked: main.OnMenu_Workshops()
            }
            MenuEntry {
                id: customPuzzlesEntry

                glyph: "add_photo_alternate"
                objectName: "menuCustomPuzzles"
                text: qsTrId("Menu/custom_puzzles")
                visible: false
                onClicked: main.OnMenu_CustomPuzzles()
            }
            MenuEntry {
                glyph: "leaderboard"
                objectName: "menuStats"
                text: qsTrId("Menu/stats")
                onClicked: main.OnMenu_Stats()
            }
            MenuEntry {
                glyph: "radio"
                objectName: "menuMusic"
                text: qsTrId("Menu/music")
                onClicked: main.OnMenu_Music()
            }
            MenuEntry {
                glyph: "settings"
                objectName: "menuSettings"
                text: qsTrId("Menu/settings")
                onClicked: main.OnMenu_Settings()
            }
            MenuEntry {
                glyph: "help_outline"
                objectName: "menuHelp"
                text: qsTrId("Menu/help")
                onClicked: main.OnMenu_Help()
            }
        }
    }
}
