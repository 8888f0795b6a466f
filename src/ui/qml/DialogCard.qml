import Interlock
import QtQuick

// A dialog's panel, in the middle of a ScalePanel.
Card {
    anchors.centerIn: parent
    border.color: Theme.line
    height: Math.min(implicitHeight, parent.height - 2 * Theme.gap)
    padding: Theme.sectionGap
    radius: Theme.gap
    spacing: Theme.gap
}
