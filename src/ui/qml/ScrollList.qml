import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

// A centred column that scrolls. Its children are laid out by a ColumnLayout.
Flickable {
    id: list

    default property alias content: column.data
    property alias spacing: column.spacing
    property real sideMargin: Theme.pageMargin
    property real endMargin: Theme.gap
    // A form sets this to Theme.entryWidth.
    property real maximumWidth: Infinity
    // Where set, the list comes to rest a whole number of these from the top.
    property real step: 0
    readonly property real columnHeight: column.implicitHeight
    readonly property Item focused: Window.activeFocusItem

    function scrollTo(position) {
        cancelFlick()
        const resting = step > 0 ? Math.round(position / step) * step : position
        glide.to = Math.max(0, Math.min(resting, contentHeight - height))
        glide.restart()
    }

    function holds(item) {
        return item !== null && (item === column || holds(item.parent))
    }

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    contentHeight: column.implicitHeight + 2 * endMargin
    flickableDirection: Flickable.VerticalFlick
    implicitHeight: contentHeight
    T.ScrollBar.vertical: ScrollBar {}

    onDragStarted: glide.stop()
    onMovementEnded: {
        if (step > 0)
            scrollTo(contentY)
    }
    // Tab may move the focus out of view.
    onFocusedChanged: {
        if (!holds(focused))
            return
        const top = focused.mapToItem(contentItem, 0, 0).y
        scrollTo(Math.max(Math.min(contentY, top - Theme.gap), top + focused.height + Theme.gap - height))
    }

    // Flickable's own answer to a wheel is a throw whose length depends on how fast the notches come.
    MouseArea {
        acceptedButtons: Qt.NoButton
        anchors.fill: parent
        enabled: list.contentHeight > list.height
        onWheel: wheel => list.scrollTo((glide.running ? glide.to : list.contentY) - wheel.angleDelta.y)
    }
    NumberAnimation {
        id: glide

        duration: Theme.slow
        easing.type: Easing.OutCubic
        property: "contentY"
        target: list
    }
    ColumnLayout {
        id: column

        spacing: Theme.gap
        width: Math.min(list.width - 2 * list.sideMargin, list.maximumWidth)
        x: (list.width - width) / 2
        y: list.endMargin
    }
}
