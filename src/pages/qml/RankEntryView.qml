import Interlock
import QtQuick
import QtQuick.Layouts

RankEntry {
    id: row

    backgroundImage: highlight
    implicitHeight: Theme.touchTarget - Theme.spacing
    objectName: "rankRow"
    rankText: rank
    usernameText: name
    valueText: value
    width: parent ? parent.width : 0

    Rectangle {
        id: highlight

        anchors.fill: parent
        color: Theme.accent
        objectName: "own"
        radius: Theme.radius / 2
        visible: false
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        spacing: Theme.gap

        Label {
            id: rank

            Layout.preferredWidth: 32
            horizontalAlignment: Text.AlignRight
            objectName: "rank"
            strong: true
        }
        Label {
            id: name

            Layout.fillWidth: true
            maximumLineCount: 1
            objectName: "name"
        }
        Label {
            id: value

            horizontalAlignment: Text.AlignRight
            objectName: "value"
        }
    }
}
