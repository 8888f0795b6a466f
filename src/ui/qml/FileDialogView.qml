import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt.labs.folderlistmodel

// Picks one file from the user's folders. It lies outside the scaled canvas, so it scales itself, and fills the window
// with its scrim. It says `chosen` with the file's path, and nothing when cancelled; either way it closes.
T.Popup {
    id: dialog

    property string title
    property url startFolder
    // Patterns such as "*.png", which only files need to match.
    property var patterns: ["*"]
    // The folder shown, which the model itself tells only once it has read it.
    property url folder: startFolder
    readonly property string folderPath: decodeURIComponent(folder.toString().replace(/^file:\/\//, ""))
    // Empty at the root.
    readonly property url parentFolder: {
        const here = folder.toString()
        const above = here.replace(/\/[^\/]+\/?$/, "")
        return above === here ? "" : above === "file://" ? "file:///" : above
    }

    signal chosen(string path)

    function take(row) {
        if (row < 0 || row >= folders.count)
            return
        if (folders.isFolder(row)) {
            folder = folders.get(row, "fileUrl")
            return
        }
        const path = folders.get(row, "filePath")
        close()
        chosen(path)
    }

    closePolicy: T.Popup.CloseOnEscape
    focus: true
    height: parent ? parent.height / scale : 0
    modal: true
    padding: 0
    scale: Theme.scale
    transformOrigin: T.Popup.TopLeft
    width: parent ? parent.width / scale : 0

    background: Rectangle { color: Theme.scrim }

    onOpened: list.forceActiveFocus()

    FolderListModel {
        id: folders

        caseSensitive: false
        folder: dialog.folder
        nameFilters: dialog.patterns
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false

    }

    DialogCard {
        objectName: "fileDialog"
        height: Math.min(680, parent.height - 2 * Theme.gap)
        width: Math.min(Theme.entryWidth + 2 * Theme.sectionGap, parent.width - 2 * Theme.gap)

        Label {
            Layout.fillWidth: true
            size: Theme.cardTitleSize
            strong: true
            text: dialog.title
        }
        RowLayout {
            Layout.fillHeight: false
            spacing: Theme.spacing

            IconButton {
                id: upButton

                KeyNavigation.tab: list
                enabled: dialog.parentFolder.toString() !== ""
                glyph: "arrow_upward"
                objectName: "fileDialogUp"
                text: qsTrId("File Dialog/up")
                onClicked: dialog.folder = dialog.parentFolder
            }
            Label {
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                objectName: "fileDialogFolder"
                quiet: true
                text: dialog.folderPath
            }
        }
        Rectangle {
            Layout.fillHeight: true
            Layout.fillWidth: true
            border.color: list.activeFocus && list.currentIndex < 0 ? Theme.accent : Theme.line
            color: Theme.page
            radius: Theme.radius

            ListView {
                id: list

                KeyNavigation.tab: openButton
                activeFocusOnTab: true
                anchors.fill: parent
                anchors.margins: Theme.spacing / 2
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                keyNavigationWraps: false
                model: folders
                objectName: "fileDialogList"
                T.ScrollBar.vertical: ScrollBar {}

                Keys.onEnterPressed: dialog.take(currentIndex)
                Keys.onReturnPressed: dialog.take(currentIndex)

                delegate: Pressable {
                    id: row

                    required property int index
                    required property string fileName
                    required property string filePath
                    required property bool fileIsDir
                    readonly property bool current: ListView.isCurrentItem

                    focusPolicy: Qt.NoFocus
                    horizontalPadding: Theme.spacing
                    verticalPadding: Theme.spacing / 2
                    objectName: "fileDialogEntry"
                    text: fileName
                    width: ListView.view.width
                    // The list hands its focus on to the current row.
                    Keys.onEnterPressed: dialog.take(index)
                    Keys.onReturnPressed: dialog.take(index)

                    background: Rectangle {
                        border.color: Theme.accent
                        border.width: row.current && list.activeFocus ? 2 : 0
                        color: row.current ? Theme.raised : Theme.surface(Qt.alpha(Theme.raised, 0), row)
                        radius: Theme.radius
                    }
                    contentItem: RowLayout {
                        spacing: Theme.gap

                        Item {
                            implicitHeight: Theme.touchTarget - Theme.spacing
                            implicitWidth: Theme.touchTarget - Theme.spacing

                            Icon {
                                anchors.centerIn: parent
                                color: row.fileIsDir ? Theme.accent : Theme.quietText
                                glyph: row.fileIsDir ? "folder" : "image"
                                visible: !thumbnail.hasImage
                            }
                            FileThumbnail {
                                id: thumbnail

                                anchors.fill: parent
                                path: row.fileIsDir ? "" : row.filePath
                                pixels: Math.ceil(width * Theme.scale)
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.fileName
                        }
                    }

                    onClicked: {
                        list.currentIndex = index
                        list.forceActiveFocus()
                        if (fileIsDir)
                            dialog.take(index)
                    }
                    onDoubleClicked: dialog.take(index)
                }
            }
            Paragraph {
                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                quiet: true
                text: qsTrId("File Dialog/empty")
                visible: folders.status === FolderListModel.Ready && folders.count === 0
                width: parent.width - 2 * Theme.gap
            }
        }
        RowLayout {
            Layout.fillHeight: false
            spacing: Theme.gap

            Button {
                id: cancelButton

                KeyNavigation.tab: upButton.enabled ? upButton : list
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: "fileDialogCancel"
                text: qsTrId("General/cancel")
                onClicked: dialog.close()
            }
            Button {
                id: openButton

                KeyNavigation.tab: cancelButton
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: list.currentIndex >= 0 && list.currentIndex < list.count
                objectName: "fileDialogOpen"
                primary: true
                text: qsTrId("File Dialog/open")
                onClicked: dialog.take(list.currentIndex)
            }
        }
    }
}
