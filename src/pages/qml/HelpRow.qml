import Interlock
import QtQuick
import QtQuick.Layouts

// One control and what it does: an icon, or the keys to press, and a sentence.
RowLayout {
    id: row

    property string glyph
    property var keys: []
    property alias text: sentence.text

    Layout.fillWidth: true
    spacing: Theme.gap

    Item {
        Layout.alignment: Qt.AlignTop
        implicitHeight: Math.max(28, caps.height)
        implicitWidth: 112

        Icon {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.accent
            glyph: row.glyph
            visible: row.glyph !== ""
        }
        Flow {
            id: caps

            spacing: 4
            width: parent.width

            Repeater {
                model: row.keys

                Rectangle {
                    required property string modelData

                    border.color: Theme.line
                    color: Theme.raised
                    height: 28
                    radius: 6
                    width: Math.max(24, key.implicitWidth + Theme.spacing)

                    Label {
                        id: key

                        anchors.centerIn: parent
                        size: Theme.detailSize
                        strong: true
                        text: parent.modelData
                    }
                }
            }
        }
    }
    Paragraph {
        id: sentence

        Layout.alignment: Qt.AlignVCenter
        objectName: "helpText"
    }
}
