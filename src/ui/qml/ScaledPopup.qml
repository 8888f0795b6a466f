import Interlock
import QtQuick
import QtQuick.Templates as T

// Popups lie outside the scaled canvas, so this one scales and places itself: beneath its anchor, or above it where
// there is more room.
T.Popup {
    required property Item anchor
    property bool centred: false
    readonly property real distance: Theme.spacing / 2

    implicitHeight: contentHeight + topPadding + bottomPadding
    implicitWidth: contentWidth + leftPadding + rightPadding
    parent: anchor.Window.contentItem
    scale: Theme.scale
    transformOrigin: T.Popup.TopLeft

    background: Rectangle {
        border.color: Theme.line
        color: Theme.raised
        radius: Theme.radius
    }

    onAboutToShow: {
        const corner = anchor.mapToItem(parent, 0, 0)
        const above = corner.y / scale - 2 * distance
        const below = (parent.height - corner.y) / scale - anchor.height - 2 * distance
        const opensDown = below >= implicitHeight || below >= above
        const left = corner.x / scale + (centred ? (anchor.width - width) / 2 : 0)
        height = Math.min(implicitHeight, opensDown ? below : above)
        x = scale * Math.max(distance, Math.min(left, parent.width / scale - width - distance))
        y = corner.y + scale * (opensDown ? anchor.height + distance : -height - distance)
    }
}
