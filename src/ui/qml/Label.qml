import Interlock
import QtQuick

// Always plain text, whoever wrote it. It elides, unless it is given a wrapMode.
Text {
    property int size: Theme.bodySize
    property bool quiet: false
    property bool strong: false

    color: quiet ? Theme.quietText : Theme.text
    elide: Text.ElideRight
    font.family: Theme.fontFamily
    font.pixelSize: size
    font.weight: strong ? Font.DemiBold : Font.Normal
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
}
