import Interlock
import QtQuick
import QtQuick.Layouts

RadioPage {
    id: page

    readonly property bool wide: width > 1.5 * Theme.entryPitch

    height: parent.height
    objectName: "radioPage"
    radioPlayerGUI: radio
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/music")
        onBack: page.OnClick_Back()

        actions: [
            Icon {
                color: Theme.quietText
                glyph: volume.value > 0 ? "volume_up" : "volume_off"
            },
            Slider {
                id: volume

                Accessible.name: qsTrId("Music/volume")
                Layout.rightMargin: Theme.pageMargin - Theme.gap
                objectName: "volume"
                value: 1
                onMoved: radio.VolumeChanged()
            }
        ]

        QZGUIRadioPlayer {
            id: radio

            anchors.fill: parent
            buildingPanel: sortBar.spinner
            evenColor: Qt.tint(Theme.card, Qt.alpha(Theme.page, 0.35))
            filterGenreInput: filters.genreInput
            filterNameInput: filters.nameInput
            itemTemplate: StationRowView { list: stations }
            limitText: filters.limitLabel
            oddColor: Theme.card
            parking: parking
            scrollView: stations
            target: stations.rows
            volumeSlider: volume

            StationFilters {
                id: filters

                height: page.wide ? parent.height : Math.min(implicitHeight, 0.6 * parent.height)
                player: radio
                roomy: page.wide
                sideMargin: Theme.gap
                width: page.wide ? 0.65 * Theme.entryPitch : parent.width - 2 * x
                x: Theme.pageMargin - sideMargin
                z: 1
            }
            StationSortBar {
                id: sortBar

                player: radio
                width: stations.width - 2 * Theme.pageMargin
                x: stations.x + Theme.pageMargin
                y: page.wide ? Theme.spacing : filters.height
            }
            StationListView {
                id: stations

                anchors.bottom: parent.bottom
                anchors.top: sortBar.bottom
                player: radio
                width: parent.width - x
                x: page.wide ? filters.x + filters.width - sideMargin : 0
            }
            Item {
                id: parking

                visible: false
            }
        }
    }
}
