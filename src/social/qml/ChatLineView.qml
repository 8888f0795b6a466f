import Interlock
import QtQuick

ChatLine {
    id: line

    readonly property real indent: speakerLabel.width + Theme.spacing

    height: Math.max(speakerLabel.height, words.height)
    objectName: "line"
    width: parent.width
    onIndentChanged: words.forceLayout()

    Label {
        id: speakerLabel

        color: Theme.accent
        objectName: "speaker"
        strong: true
        text: line.speaker + ":"
        width: Math.min(implicitWidth, line.width / 2)
        y: Math.max(0, words.baselineOffset - baselineOffset)
    }
    Paragraph {
        id: words

        objectName: "words"
        text: line.message
        width: line.width
        onLineLaidOut: laidOut => {
            laidOut.x = laidOut.number === 0 ? line.indent : 0
            laidOut.width = line.width - laidOut.x
        }
    }
}
