import Interlock
import QtQuick
import QtQuick.Layouts

// The menu or back button, the title, and then the bar's children.
Rectangle {
    id: bar

    default property alias actions: row.data
    property alias title: titleLabel.text
    readonly property alias titleLabel: titleLabel
    property bool hasBack: false

    signal back

    color: Theme.card
    implicitHeight: Theme.topBarHeight

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.gap
        anchors.rightMargin: Theme.gap
        spacing: Theme.spacing

        IconButton {
            glyph: bar.hasBack ? "arrow_back" : "menu"
            objectName: bar.hasBack ? "back" : "menu"
            text: bar.hasBack ? qsTrId("General/back") : qsTrId("General/menu")
            onClicked: bar.hasBack ? bar.back() : main.OpenMenu()
        }
        Label {
            id: titleLabel

            Layout.fillWidth: true
            objectName: "pageTitle"
            size: Theme.pageTitleSize
            strong: true
        }
    }
}
