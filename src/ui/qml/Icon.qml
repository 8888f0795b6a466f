import Interlock
import QtQuick

// A glyph of the icon font, by its name: "menu", "arrow_back".
Text {
    property string glyph
    property int size: Theme.iconSize

    color: Theme.text
    font.family: Theme.iconFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    text: glyph
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
