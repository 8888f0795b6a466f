import Interlock
import QtQuick

// Next to nothing while it is out of view, so that a list may hold thousands.
QZGUIRadioStatic {
    id: station

    required property var list
    readonly property int line: listIndex / list.columnCount

    height: list.linePitch - Theme.spacing
    objectName: "station"
    width: list.columnPitch - Theme.spacing
    x: listIndex % list.columnCount * list.columnPitch
    y: line * list.linePitch

    Loader {
        active: station.visible && station.line >= station.list.firstLine && station.line <= station.list.lastLine
        anchors.fill: parent
        sourceComponent: StationCard { row: station }
    }
}
