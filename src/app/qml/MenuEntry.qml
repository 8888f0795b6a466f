import Interlock
import QtQuick
import QtQuick.Layouts

Button {
    id: entry

    Layout.fillWidth: true
    Layout.preferredHeight: Theme.touchTarget
    flat: true

    contentItem: RowLayout {
        spacing: Theme.gap

        Icon {
            color: entry.hovered ? Theme.accent : Theme.quietText
            glyph: entry.glyph
        }
        Label {
            Layout.fillWidth: true
            text: entry.text
        }
    }
}
