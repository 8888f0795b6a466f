import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

CustomPuzzlesPage {
    id: page

    addPuzzlePanel: addPanel
    customPuzzlesContent: tiles.rows
    customPuzzlesPanel: tiles
    height: parent.height
    objectName: "customPuzzlesPage"
    showMorePanel: more
    submitPuzzlePanel: submitPanel
    thumbnailImage: preview
    tileTemplate: LibraryEntryView {}
    titleInput: title.input
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/custom_puzzles")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            Card {
                id: addPanel

                Layout.maximumWidth: 2 * Theme.entryPitch - Theme.gap
                objectName: "addPanel"

                RowLayout {
                    spacing: Theme.gap

                    Icon {
                        Layout.alignment: Qt.AlignTop
                        color: Theme.accent
                        glyph: "add_photo_alternate"
                        size: 48
                    }
                    ColumnLayout {
                        spacing: Theme.spacing

                        SectionTitle { text: qsTrId("Custom Puzzles Page/make_your_own") }
                        Paragraph {
                            quiet: true
                            text: qsTrId("Custom Puzzles Page/introduction")
                        }
                        Button {
                            Layout.topMargin: Theme.spacing
                            glyph: "photo_library"
                            objectName: "addPuzzle"
                            primary: true
                            text: qsTrId("Custom Puzzles Page/choose_picture")
                            onClicked: page.OnClick_AddPuzzle()
                        }
                    }
                }
            }
            Card {
                id: submitPanel

                Layout.maximumWidth: form.columns === 2 ? 2 * Theme.entryPitch - Theme.gap : Theme.entryWidth
                objectName: "submitPanel"
                spacing: Theme.gap
                visible: false

                SectionTitle { text: qsTrId("Custom Puzzles Page/new_puzzle") }
                GridLayout {
                    id: form

                    columnSpacing: 2 * Theme.gap
                    // Beside the preview, the form keeps at least the width of a field.
                    columns: page.width >= page.thumbnailImageWidth + 2 * Theme.entryWidth / 3 + 4 * Theme.gap + 2 * Theme.pageMargin ? 2 : 1
                    rowSpacing: Theme.gap

                    PictureFrame {
                        id: preview

                        Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                        Layout.preferredHeight: Layout.preferredWidth / aspect
                        Layout.preferredWidth: Math.min(page.thumbnailImageWidth, form.width)
                        objectName: "preview"
                    }
                    ColumnLayout {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        spacing: Theme.gap

                        RowLayout {
                            spacing: Theme.spacing

                            IconButton {
                                glyph: "rotate_left"
                                objectName: "rotateCounterClockwise"
                                text: qsTrId("Custom Puzzles Page/rotate_counter_clockwise")
                                onClicked: page.OnClick_RotateCounterClockwise()
                            }
                            IconButton {
                                glyph: "rotate_right"
                                objectName: "rotateClockwise"
                                text: qsTrId("Custom Puzzles Page/rotate_clockwise")
                                onClicked: page.OnClick_RotateClockwise()
                            }
                        }
                        Field {
                            id: title

                            label: qsTrId("Custom Puzzles Page/title")
                            name: "title"
                        }
                        RowLayout {
                            spacing: Theme.spacing

                            Item { Layout.fillWidth: true }
                            Button {
                                flat: true
                                objectName: "cancel"
                                text: qsTrId("General/cancel")
                                onClicked: page.OnClick_Cancel()
                            }
                            Button {
                                glyph: "upload"
                                objectName: "submit"
                                primary: true
                                text: qsTrId("Custom Puzzles Page/submit")
                                onClicked: page.OnClick_Submit()
                            }
                        }
                    }
                }
            }
            EntrySection {
                id: tiles

                Layout.topMargin: Theme.spacing
                objectName: "customPuzzles"
                title: qsTrId("Custom Puzzles Page/your_puzzles")
                visible: false
            }
            ShowMoreButton {
                id: more

                objectName: "more"
                onClicked: page.ShowMore()
            }
        }
    }
}
