import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

HelpPage {
    id: page

    component Section: Card {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: Theme.entryWidth
        spacing: Theme.gap
    }

    desktopOnly: [mouseMove, mouseTurn, keysTurn, keysTurnFreely, wheelZoom, keysZoom, mousePan, keysPan, rightDrag, keysTilt, edgePan, fullScreen, controlSelect, rightClickSort, copyChat]
    height: parent.height
    mobileOnly: [fingerMove, tapTurn, twistTurn, pinchZoom, fingerPan, twistTilt, holdSort]
    objectName: "helpPage"
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/help")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent
            objectName: "list"

            GridLayout {
                columnSpacing: Theme.gap
                columns: Math.max(1, Math.floor((page.width - 2 * Theme.pageMargin + Theme.gap) / Theme.entryPitch))
                rowSpacing: Theme.gap

                Section {
                    objectName: "pieces"

                    SectionTitle { text: qsTrId("Help/pieces_title") }
                    HelpRow {
                        id: mouseMove

                        glyph: "mouse"
                        text: qsTrId("Help/move_desktop")
                    }
                    HelpRow {
                        id: fingerMove

                        glyph: "touch_app"
                        text: qsTrId("Help/move_mobile")
                    }
                    HelpRow {
                        glyph: "extension"
                        text: qsTrId("Help/connect")
                    }
                    HelpRow {
                        id: mouseTurn

                        glyph: "rotate_right"
                        text: qsTrId("Help/turn_desktop")
                    }
                    HelpRow {
                        id: keysTurn

                        keys: ["Q", "E"]
                        text: qsTrId("Help/turn_quarter_keys")
                    }
                    HelpRow {
                        id: keysTurnFreely

                        keys: ["Z", "X"]
                        text: qsTrId("Help/turn_free_keys")
                    }
                    HelpRow {
                        id: tapTurn

                        glyph: "rotate_right"
                        text: qsTrId("Help/turn_mobile")
                    }
                    HelpRow {
                        id: twistTurn

                        glyph: "screen_rotation"
                        text: qsTrId("Help/twist_piece")
                    }
                    HelpRow {
                        glyph: "photo"
                        text: qsTrId("Help/box")
                    }
                    Paragraph {
                        quiet: true
                        size: Theme.detailSize
                        text: qsTrId("Help/turn_note")
                    }
                }
                Section {
                    objectName: "view"

                    SectionTitle { text: qsTrId("Help/view_title") }
                    HelpRow {
                        id: wheelZoom

                        glyph: "zoom_in"
                        text: qsTrId("Help/zoom_wheel")
                    }
                    HelpRow {
                        id: keysZoom

                        keys: ["↑", "↓"]
                        text: qsTrId("Help/zoom_keys")
                    }
                    HelpRow {
                        id: pinchZoom

                        glyph: "zoom_in"
                        text: qsTrId("Help/zoom_pinch")
                    }
                    HelpRow {
                        id: mousePan

                        glyph: "pan_tool"
                        text: qsTrId("Help/pan_desktop")
                    }
                    HelpRow {
                        id: fingerPan

                        glyph: "pan_tool"
                        text: qsTrId("Help/pan_mobile")
                    }
                    HelpRow {
                        id: keysPan

                        keys: ["W", "A", "S", "D"]
                        text: qsTrId("Help/pan_keys")
                    }
                    HelpRow {
                        id: rightDrag

                        glyph: "3d_rotation"
                        text: qsTrId("Help/right_drag")
                    }
                    HelpRow {
                        id: keysTilt

                        keys: ["←", "→"]
                        text: qsTrId("Help/tilt_keys")
                    }
                    HelpRow {
                        id: twistTilt

                        glyph: "3d_rotation"
                        text: qsTrId("Help/tilt_twist")
                    }
                    HelpRow {
                        id: edgePan

                        glyph: "open_with"
                        text: qsTrId("Help/edge_pan")
                    }
                    HelpRow {
                        id: fullScreen

                        keys: ["F11"]
                        text: qsTrId("Help/full_screen")
                    }
                }
                Section {
                    objectName: "sorting"

                    SectionTitle { text: qsTrId("Help/sort_title") }
                    HelpRow {
                        glyph: "select_all"
                        text: qsTrId("Help/select")
                    }
                    HelpRow {
                        id: controlSelect

                        keys: ["Ctrl"]
                        text: qsTrId("Help/select_control")
                    }
                    HelpRow {
                        glyph: "open_with"
                        text: qsTrId("Help/move_selection")
                    }
                    HelpRow {
                        id: holdSort

                        glyph: "place"
                        text: qsTrId("Help/marker_mobile")
                    }
                    HelpRow {
                        id: rightClickSort

                        glyph: "place"
                        text: qsTrId("Help/marker_desktop")
                    }
                    HelpRow {
                        glyph: "border_outer"
                        text: qsTrId("Help/sort_edges")
                    }
                    HelpRow {
                        glyph: "palette"
                        text: qsTrId("Help/sort_color")
                    }
                    HelpRow {
                        glyph: "view_module"
                        text: qsTrId("Help/sort_sections")
                    }
                    HelpRow {
                        glyph: "open_with"
                        text: qsTrId("Help/sort_group")
                    }
                    Paragraph {
                        quiet: true
                        size: Theme.detailSize
                        text: qsTrId("Help/sort_note")
                    }
                }
                Section {
                    objectName: "buttons"

                    SectionTitle { text: qsTrId("Help/buttons_title") }
                    HelpRow {
                        glyph: "arrow_back"
                        text: qsTrId("Help/button_leave")
                    }
                    HelpRow {
                        glyph: "group_add"
                        text: qsTrId("Help/button_players")
                    }
                    HelpRow {
                        glyph: "chat"
                        text: qsTrId("Help/button_chat")
                    }
                    HelpRow {
                        glyph: "mic"
                        text: qsTrId("Help/button_microphone")
                    }
                    HelpRow {
                        glyph: "music_note"
                        text: qsTrId("Help/button_music")
                    }
                    HelpRow {
                        glyph: "info_outline"
                        text: qsTrId("Help/button_info")
                    }
                    HelpRow {
                        glyph: "help_outline"
                        text: qsTrId("Help/button_help")
                    }
                    HelpRow {
                        id: copyChat

                        keys: ["Ctrl", "C"]
                        text: qsTrId("Help/copy_chat")
                    }
                }
                Section {
                    objectName: "together"

                    SectionTitle { text: qsTrId("Help/together_title") }
                    HelpRow {
                        glyph: "vpn_key"
                        text: qsTrId("Help/join_code")
                    }
                    HelpRow {
                        glyph: "public"
                        text: qsTrId("Help/open_puzzles")
                    }
                    HelpRow {
                        glyph: "save"
                        text: qsTrId("Help/saving")
                    }
                    HelpRow {
                        glyph: "timer"
                        text: qsTrId("Help/timer")
                    }
                }
                Section {
                    objectName: "contact"
                    visible: page.supportAddress !== ""

                    SectionTitle { text: qsTrId("Help/contact_title") }
                    Paragraph { text: qsTrId("Help/contact") }
                    LinkButton {
                        id: contactDeveloperText

                        objectName: "contactDeveloper"
                        text: page.supportAddress
                        onClicked: page.OnClick_ContactDeveloper()
                    }
                }
            }
        }
    }
}
