import QtQuick
import QtQuick.Layouts

// A panel that rises at the foot of the board. On an upright screen it stays clear of the buttons there, and it goes
// up above what it must not hide.
Item {
    id: panel

    default property alias content: rows.data
    property bool open: false
    property alias title: title.text
    property string detail
    property bool closable: true
    // In the parent's coordinates, such as the marker that the panel is about.
    property rect keepClear: Qt.rect(0, 0, 0, 0)
    readonly property real lowY: parent.height - height - (parent.width > parent.height ? 15 : 65)
    readonly property bool wouldHide: keepClear.width > 0 && keepClear.y + keepClear.height > lowY && keepClear.y < lowY + height
                                      && keepClear.x + keepClear.width > x && keepClear.x < x + width

    signal closeClicked

    anchors.horizontalCenter: parent.horizontalCenter
    enabled: open
    height: card.height
    opacity: open ? 1 : 0
    visible: open || opacity > 0
    width: Theme.entryWidth
    y: (wouldHide ? Math.max(0, keepClear.y - Theme.gap - height) : lowY) + (1 - opacity) * Theme.gap

    Behavior on opacity { NumberAnimation { duration: Theme.slow } }

    Blocker {}
    Card {
        id: card

        border.color: Theme.line
        color: Qt.alpha(Theme.card, 0.96)
        radius: Theme.gap
        width: parent.width

        RowLayout {
            spacing: Theme.spacing

            Paragraph {
                id: title

                strong: true
            }
            Label {
                color: Theme.accent
                objectName: "detail"
                strong: true
                text: panel.detail
                visible: text !== ""
            }
            IconButton {
                Layout.margins: -Theme.radius
                glyph: "close"
                objectName: "close"
                text: qsTrId("General/close")
                visible: panel.closable
                onClicked: panel.closeClicked()
            }
        }
        ColumnLayout {
            id: rows

            spacing: Theme.spacing
        }
    }
}
