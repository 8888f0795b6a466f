import Interlock
import QtQuick
import QtQuick.Layouts

Button {
    Layout.alignment: Qt.AlignHCenter
    flat: true
    glyph: "expand_more"
    text: qsTrId("General/show_more")
    visible: false
}
