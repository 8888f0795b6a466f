import Interlock
import QtQuick
import QtQuick.Layouts

ScrollList {
    id: filters

    required property QZGUIRadioPlayer player
    // Beside the list, and not above it.
    property bool roomy
    readonly property Item nameInput: name.input
    readonly property Item genreInput: genre.input
    readonly property alias limitLabel: limitLabel

    component Filter: Field {
        id: field

        property string placeholder

        signal edited(string text)

        Layout.alignment: Qt.AlignBottom
        Layout.preferredWidth: 1
        input.placeholderText: placeholder
        input.onTextEdited: field.edited(input.text)
    }

    Card {
        GridLayout {
            columnSpacing: Theme.gap
            columns: filters.roomy ? 1 : 2
            rowSpacing: Theme.spacing

            Filter {
                id: name

                label: qsTrId("Music/name")
                name: "filterName"
                onEdited: filters.player.FilterName()
            }
            Filter {
                id: genre

                label: qsTrId("Music/genre")
                name: "filterGenre"
                onEdited: filters.player.FilterGenre()
            }
        }
        CollapserView {
            content: more
            objectName: "moreFilters"
            text: qsTrId("Music/more_filters")
        }
        GridLayout {
            id: more

            columnSpacing: Theme.gap
            columns: 2
            rowSpacing: Theme.spacing

            Filter {
                label: qsTrId("Music/website")
                name: "filterStation"
                onEdited: text => filters.player.FilterStation(text)
            }
            Filter {
                label: qsTrId("Music/stream")
                name: "filterUrl"
                onEdited: text => filters.player.FilterUrl(text)
            }
            Filter {
                Layout.columnSpan: 2
                label: qsTrId("Music/format")
                name: "filterFormat"
                placeholder: "MP3, AAC, Ogg"
                onEdited: text => filters.player.FilterFormat(text)
            }
            Filter {
                label: qsTrId("Music/min_bitrate")
                name: "filterBitrateMin"
                placeholder: "32"
                onEdited: text => filters.player.FilterBitrateMin(text)
            }
            Filter {
                label: qsTrId("Music/max_bitrate")
                name: "filterBitrateMax"
                placeholder: "500"
                onEdited: text => filters.player.FilterBitrateMax(text)
            }
            Filter {
                label: qsTrId("Music/min_rating")
                name: "filterRatingMin"
                placeholder: "0"
                onEdited: text => filters.player.FilterRatingMin(text)
            }
            Filter {
                label: qsTrId("Music/max_rating")
                name: "filterRatingMax"
                placeholder: "5"
                onEdited: text => filters.player.FilterRatingMax(text)
            }
            RowLayout {
                Layout.columnSpan: 2
                spacing: Theme.spacing

                Label {
                    quiet: true
                    size: Theme.detailSize
                    text: qsTrId("Music/limit")
                }
                Slider {
                    Accessible.name: qsTrId("Music/limit")
                    Layout.fillWidth: true
                    from: 1
                    objectName: "limit"
                    stepSize: 1
                    to: Math.max(from, filters.player.totalCount)
                    value: to
                    onMoved: filters.player.LimitChanged(value)
                }
                Label {
                    id: limitLabel

                    Layout.minimumWidth: Theme.touchTarget
                    horizontalAlignment: Text.AlignRight
                    objectName: "limitText"
                }
            }
        }
        Button {
            Layout.fillWidth: true
            glyph: "search"
            objectName: "query"
            primary: true
            text: qsTrId("Music/search")
            onClicked: filters.player.Query()
        }
    }
}
