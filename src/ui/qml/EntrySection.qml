import QtQuick
import QtQuick.Layouts

// A list of rows under a title.
ColumnLayout {
    property alias title: heading.text
    readonly property alias rows: rows

    spacing: Theme.spacing

    SectionTitle { id: heading }
    EntryGrid { id: rows }
}
