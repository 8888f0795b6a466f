import Interlock
import QtQuick

// A page's background and top bar. Its children go into the area beneath the bar.
Rectangle {
    id: frame

    default property alias content: body.data
    property alias title: bar.title
    readonly property alias titleLabel: bar.titleLabel
    property alias hasBack: bar.hasBack
    property alias actions: bar.actions

    signal back

    anchors.fill: parent
    color: Theme.page

    Blocker {}
    TopBar {
        id: bar

        width: parent.width
        onBack: frame.back()
    }
    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: bar.height
    }
}
