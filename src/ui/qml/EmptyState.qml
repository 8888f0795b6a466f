import Interlock
import QtQuick
import QtQuick.Layouts

// Stands in for an empty list and says what to do next. A button may follow as a child.
ColumnLayout {
    property alias glyph: icon.glyph
    property alias text: label.text

    Layout.fillWidth: true
    Layout.topMargin: 2 * Theme.sectionGap
    spacing: Theme.gap

    Icon {
        id: icon

        Layout.fillWidth: true
        color: Theme.line
        size: 72
    }
    Paragraph {
        id: label

        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: Theme.entryWidth
        horizontalAlignment: Text.AlignHCenter
        quiet: true
    }
}
