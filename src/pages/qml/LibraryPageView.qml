import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

LibraryPage {
    id: page

    artistDropdown: artists
    artistDropdownPanel: artistPanel
    content: tiles
    emptyPanel: empty
    height: parent.height
    objectName: "libraryPage"
    scrollRect: list
    showDropdown: views
    tileTemplate: LibraryEntryView {}
    visible: false
    width: parent.width

    PageFrame {
        title: qsTrId("Menu/library")

        actions: Dropdown {
            id: views

            Accessible.name: qsTrId("Library Page/show")
            Layout.rightMargin: Theme.pageMargin - Theme.gap
            objectName: "views"
            onActivated: page.OnChangeValue_ShowDropdown()
        }

        Rectangle {
            id: artistPanel

            color: Theme.card
            height: visible ? artists.height + Theme.gap : 0
            visible: false
            width: parent.width

            Dropdown {
                id: artists

                Accessible.name: qsTrId("Library Page/artist")
                anchors.right: parent.right
                anchors.rightMargin: Theme.pageMargin
                objectName: "artists"
                width: Theme.entryWidth
                y: Theme.spacing / 2
                onActivated: page.OnChangeValue_ArtistDropdown()
            }
        }
        ScrollList {
            id: list

            T.ScrollBar.vertical: null
            anchors.fill: parent
            anchors.topMargin: artistPanel.height
            objectName: "list"
            onContentYChanged: page.OnChange_ScrollPosition()

            EntryGrid { id: tiles }
            EmptyState {
                id: empty

                glyph: "image_search"
                objectName: "empty"
                text: qsTrId("Library Page/empty")
            }
        }
    }
}
