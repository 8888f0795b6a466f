import Interlock
import QtQuick
import QtQuick.Layouts

// The rows place themselves by their index, so that each knows at once whether it is in view.
ScrollList {
    id: list

    required property QZGUIRadioPlayer player
    readonly property alias rows: rows
    readonly property real listWidth: width - 2 * sideMargin
    readonly property int columnCount: Math.max(1, Math.floor(listWidth / Theme.entryPitch))
    readonly property real columnPitch: (listWidth + Theme.spacing) / columnCount
    readonly property int linePitch: 12 * Theme.spacing
    // One more on each side, for Tab to move on to.
    readonly property int firstLine: Math.floor(contentY / linePitch) - 1
    readonly property int lastLine: Math.floor((contentY + height) / linePitch) + 1

    endMargin: Theme.spacing
    objectName: "stations"

    Item {
        id: rows

        Layout.fillWidth: true
        implicitHeight: Math.ceil(list.player.shownCount / list.columnCount) * list.linePitch
    }
    EmptyState {
        glyph: "radio"
        objectName: "noStations"
        text: qsTrId("Music/no_stations")
        visible: !list.player.loading && list.player.shownCount === 0
    }
}
