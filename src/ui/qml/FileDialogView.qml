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

    // The file whose row was clicked last in this folder: only its own row's double click opens it.
    property string clicked

    signal chosen(string path)

    function take(row) {
        if (row < 0 || row >= folders.count)
            return
        if (folders.isFolder(row)) {
            folder = folders.get(row, "fileUrl")
            return
        }
        choose(folders.get(row, "filePath"))
    }

    function choose(path) {
        close()
        chosen(path)
    }

    // Goes to the folder typed, or chooses the file; says so where there is neither.
    function go(typed) {
        const named = TypedPath.Resolve(typed, folder)
        if (named.folder !== undefined) {
            folder = named.folder
            list.forceActiveFocus()
        } else if (named.file !== undefined) {
            choose(named.file)
        } else {
            pathError.text = qsTrId("File Dialog/no_such_path")
        }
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

    onFolderChanged: {
        clicked = ""
        pathError.text = ""
    }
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

                KeyNavigation.tab: location
                enabled: dialog.parentFolder.toString() !== ""
                glyph: "arrow_upward"
                objectName: "fileDialogUp"
                text: qsTrId("File Dialog/up")
                onClicked: dialog.folder = dialog.parentFolder
            }
            // Shows the folder, and takes a folder or a file typed or pasted over it.
            TextField {
                id: location

                Accessible.name: qsTrId("File Dialog/path")
                KeyNavigation.tab: list
                Layout.fillWidth: true
                objectName: "fileDialogFolder"
                placeholderText: qsTrId("File Dialog/path")
                text: dialog.folderPath
                onAccepted: dialog.go(text)
                onTextEdited: pathError.text = ""
            }
        }
        // Its line is kept, so that the list does not move when it shows.
        Paragraph {
            id: pathError

            Layout.fillHeight: false
            Layout.minimumHeight: errorLine.height
            color: Theme.error
            objectName: "fileDialogPathError"
            size: Theme.detailSize

            FontMetrics {
                id: errorLine

                font: pathError.font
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
                        // Making the row current settles the folder's pending changes, which may take this row
                        // away and every name that it sees with it. What the click needs is read first.
                        const view = list
                        const opener = dialog
                        const path = filePath
                        const isFolder = fileIsDir
                        const at = index
                        view.currentIndex = at
                        view.forceActiveFocus()
                        opener.clicked = isFolder ? "" : path
                        if (isFolder)
                            opener.take(at)
                    }
                    // The first click of a double click on a folder opens it, and the second must not open
                    // whatever now lies under the pointer there.
                    onDoubleClicked: {
                        if (!fileIsDir && filePath === dialog.clicked)
                            dialog.take(index)
                    }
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

                KeyNavigation.tab: upButton.enabled ? upButton : location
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
