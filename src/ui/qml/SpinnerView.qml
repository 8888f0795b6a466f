import Interlock
import QtQuick

Spinner {
    id: spinner

    implicitHeight: 56
    implicitWidth: 56

    Repeater {
        model: 8

        Rectangle {
            required property int index
            readonly property real reach: (spinner.width - width) / 2

            color: Qt.tint(Theme.raised, Qt.alpha(Theme.text, spinner.lights[index]))
            height: width
            radius: width / 2
            width: spinner.width / 5
            x: reach * (1 + Math.sin(index * Math.PI / 4))
            y: reach * (1 - Math.cos(index * Math.PI / 4))
        }
    }
}
