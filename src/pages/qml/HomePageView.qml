import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

HomePage {
    id: page

    height: parent.height
    objectName: "homePage"
    visible: false
    width: parent.width

    PageFrame {
        title: qsTrId("Menu/home")

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent
            maximumWidth: 2 * Theme.entryPitch
            objectName: "list"

            Paragraph {
                Layout.bottomMargin: Theme.spacing
                Layout.topMargin: Theme.spacing
                horizontalAlignment: Text.AlignHCenter
                objectName: "welcome"
                quiet: true
                text: qsTrId("Home/welcome")
            }
            GridLayout {
                columnSpacing: Theme.gap
                columns: Math.max(1, Math.floor((page.width - 2 * Theme.pageMargin + Theme.gap) / Theme.entryPitch))
                rowSpacing: Theme.gap

                HomeEntry {
                    detail: qsTrId("Home/library_detail")
                    glyph: "photo_library"
                    objectName: "homeLibrary"
                    text: qsTrId("Menu/library")
                    onClicked: main.OnMenu_Library()
                }
                HomeEntry {
                    detail: qsTrId("Home/my_puzzles_detail")
                    glyph: "extension"
                    objectName: "homeMyPuzzles"
                    text: qsTrId("Menu/my_puzzles")
                    onClicked: main.OnMenu_MyPuzzles()
                }
                HomeEntry {
                    detail: qsTrId("Home/join_detail")
                    glyph: "login"
                    objectName: "homeJoin"
                    text: qsTrId("Menu/join")
                    onClicked: main.OnMenu_Join()
                }
                HomeEntry {
                    detail: qsTrId("Home/open_puzzles_detail")
                    glyph: "public"
                    objectName: "homeOpenPuzzles"
                    text: qsTrId("Menu/open_puzzles")
                    onClicked: main.OnMenu_OpenPuzzles()
                }
                HomeEntry {
                    detail: qsTrId("Home/music_detail")
                    glyph: "radio"
                    objectName: "homeMusic"
                    text: qsTrId("Menu/music")
                    onClicked: main.OnMenu_Music()
                }
                HomeEntry {
                    detail: qsTrId("Home/settings_detail")
                    glyph: "settings"
                    objectName: "homeSettings"
                    text: qsTrId("Menu/settings")
                    onClicked: main.OnMenu_Settings()
                }
                HomeEntry {
                    detail: qsTrId("Home/help_detail")
                    glyph: "help_outline"
                    objectName: "homeHelp"
                    text: qsTrId("Menu/help")
                    onClicked: main.OnMenu_Help()
                }
            }
        }
    }
}
