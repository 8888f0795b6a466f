import Interlock
import QtQuick
import QtQuick.Layouts

Label {
    Layout.fillWidth: true
    size: Theme.cardTitleSize
    strong: true
}
