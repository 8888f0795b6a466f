import Interlock
import QtQuick

BoardButton {
    glyph: main.voiceMuted ? "mic_off" : "mic"
    ink: main.voiceMuted ? Theme.error : Theme.text
    objectName: "microphone"
    text: main.voiceMuted ? qsTrId("Puzzle/unmute_microphone") : qsTrId("Puzzle/mute_microphone")
    onClicked: main.OnClick_Mute(true)
}
