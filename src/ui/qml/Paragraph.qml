import Interlock
import QtQuick
import QtQuick.Layouts

Label {
    Layout.fillWidth: true
    elide: Text.ElideNone
    wrapMode: Text.Wrap
}
