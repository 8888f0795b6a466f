import Interlock
import QtQuick
import QtQuick.Layouts

Pressable {
    id: control

    property string glyph
    // The one action that a card or a form is there for.
    property bool primary: false
    // No surface until the pointer is on it.
    property bool flat: false
    property bool destructive: false
    property color ink: primary ? Theme.textOnAccent : destructive ? Theme.error : Theme.text

    horizontalPadding: Theme.gap
    verticalPadding: Theme.spacing / 2

    background: Rectangle {
        color: Theme.surface(control.primary ? Theme.accent : Qt.alpha(Theme.raised, control.flat ? 0 : 1), control)
        radius: Theme.radius

        FocusRing { control: control }
    }

    contentItem: RowLayout {
        spacing: 0

        Item { Layout.fillWidth: true }
        Icon {
            Layout.rightMargin: control.text ? Theme.spacing : 0
            color: control.ink
            glyph: control.glyph
            size: 20
            visible: control.glyph !== ""
        }
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            color: control.ink
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            strong: true
            text: control.text
            wrapMode: Text.Wrap
        }
        Item { Layout.fillWidth: true }
    }
}
