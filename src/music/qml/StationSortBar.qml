import Interlock
import QtQuick
import QtQuick.Layouts

// The counter, and beneath it the sort keys.
Column {
    id: bar

    required property QZGUIRadioPlayer player
    readonly property alias spinner: spinner

    component SortKey: Button {
        required property string key
        readonly property bool chosen: bar.player.shownKey === key

        flat: !chosen
        glyph: !chosen ? "" : bar.player.shownDescending ? "arrow_downward" : "arrow_upward"
        horizontalPadding: 1.5 * Theme.spacing
        ink: chosen ? Theme.accent : Theme.quietText
    }

    bottomPadding: Theme.spacing

    RowLayout {
        width: parent.width

        Label {
            font.italic: bar.player.loading
            objectName: "stationCounter"
            strong: true
            text: bar.player.loading ? qsTrId("Music/loading")
                                     : `${qsTrId("Music/stations")} ${bar.player.shownCount} / ${bar.player.totalCount}`
        }
        SpinnerView {
            id: spinner

            implicitHeight: Theme.iconSize
            implicitWidth: Theme.iconSize
            objectName: "building"
            visible: false
        }
        Item { Layout.fillWidth: true }
        IconButton {
            glyph: "sort_by_alpha"
            ink: Theme.quietText
            objectName: "resetOrder"
            text: qsTrId("Music/reset_order")
            onClicked: {
                bar.player.resetOrderBy()
                bar.player.buildRadioPlayerList(false)
            }
        }
    }
    Flow {
        width: parent.width

        SortKey {
            key: "name"
            objectName: "orderByName"
            text: qsTrId("Music/name")
            onClicked: bar.player.OrderByName()
        }
        SortKey {
            key: "genre"
            objectName: "orderByGenre"
            text: qsTrId("Music/genre")
            onClicked: bar.player.OrderByGenre()
        }
        SortKey {
            key: "rating"
            objectName: "orderByRating"
            text: qsTrId("Music/rating")
            onClicked: bar.player.OrderByRating()
        }
        SortKey {
            key: "bitrate"
            objectName: "orderByBitrate"
            text: qsTrId("Music/bitrate")
            onClicked: bar.player.OrderByBitrate()
        }
        SortKey {
            key: "format"
            objectName: "orderByFormat"
            text: qsTrId("Music/format")
            onClicked: bar.player.OrderByFormat()
        }
        SortKey {
            key: "website"
            objectName: "orderByStation"
            text: qsTrId("Music/website")
            onClicked: bar.player.OrderByStation()
        }
        SortKey {
            key: "stream"
            objectName: "orderByUrl"
            text: qsTrId("Music/stream")
            onClicked: bar.player.OrderByUrl()
        }
    }
}
