import Interlock
import QtQuick
import QtQuick.Layouts

Rectangle {
    id: card

    required property QZGUIRadioStatic row

    border.color: Theme.accent
    border.width: row.playing ? 1 : 0
    color: row.playing ? Qt.tint(Theme.card, Qt.alpha(Theme.accent, 0.14)) : row.stopColor
    radius: Theme.radius

    IconButton {
        id: playButton

        anchors.verticalCenter: parent.verticalCenter
        glyph: card.row.playing ? "stop" : "play_arrow"
        highlighted: card.row.playing
        objectName: card.row.playing ? "stop" : "play"
        overBoard: true
        text: card.row.playing ? qsTrId("Music/stop") : qsTrId("Music/play")
        x: Theme.gap
        onClicked: card.row.playing ? card.row.Stop() : card.row.Play()
    }
    RowLayout {
        id: heading

        anchors.left: playButton.right
        anchors.leftMargin: Theme.gap
        anchors.right: parent.right
        anchors.rightMargin: Theme.gap
        height: Theme.touchTarget + Theme.spacing / 2
        spacing: 0
        y: Theme.spacing

        Column {
            Layout.fillWidth: true

            Label {
                objectName: "name"
                strong: true
                text: card.row.stationName
                width: parent.width
            }
            Label {
                objectName: "genres"
                quiet: true
                size: Theme.detailSize
                text: card.row.genres
                width: parent.width
            }
        }
        IconButton {
            glyph: "library_music"
            ink: Theme.quietText
            objectName: "spotify"
            text: qsTrId("Music/open_spotify")
            visible: card.row.songTitle !== ""
            onClicked: card.row.OpenSpotifyUrl()
        }
        IconButton {
            glyph: "open_in_new"
            ink: Theme.quietText
            objectName: "website"
            text: qsTrId("Music/open_website")
            visible: card.row.webAddress !== ""
            onClicked: card.row.OpenUrl()
        }
        TextField {
            Accessible.name: qsTrId("Music/rating")
            Layout.leftMargin: Theme.spacing / 2
            implicitWidth: 9 * Theme.spacing
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            leftPadding: star.x + star.width + Theme.spacing / 2
            objectName: "rating"
            rightPadding: Theme.spacing / 2
            text: card.row.rating
            onEditingFinished: text = card.row.RatingChanged(text)

            Icon {
                id: star

                color: Theme.accent
                glyph: "star"
                height: parent.height
                size: Theme.bodySize
                x: Theme.spacing
            }
        }
    }
    Label {
        id: footnote

        anchors.left: heading.left
        anchors.right: card.row.playing ? elapsed.left : quality.left
        anchors.rightMargin: Theme.spacing
        anchors.top: heading.bottom
        color: card.row.songTitle ? Theme.accent : Theme.quietText
        objectName: card.row.songTitle ? "songTitle" : "webAddress"
        size: Theme.detailSize
        text: card.row.songTitle || card.row.webAddress
    }
    Label {
        id: quality

        anchors.baseline: footnote.baseline
        anchors.right: heading.right
        objectName: "bitrate"
        quiet: true
        size: Theme.detailSize
        text: [card.row.format, card.row.bitrate].filter(Boolean).join(" · ")
        visible: !card.row.playing
    }
    Label {
        id: elapsed

        anchors.baseline: footnote.baseline
        anchors.right: heading.right
        objectName: "elapsed"
        size: Theme.detailSize
        text: card.row.elapsed
    }
}
