pragma Singleton
import QtQuick

// A warm table in the evening, where the pictures are the only bright thing. Sizes are canvas units.
QtObject {
    readonly property color page: "#1C1815"
    readonly property color card: "#2A241F"
    readonly property color raised: "#3A322A"
    readonly property color line: "#4D4338"
    readonly property color text: "#E6DBC7"
    readonly property color quietText: "#A89C88"
    readonly property color accent: "#FD9732"
    readonly property color textOnAccent: "#24170A"
    readonly property color error: "#F07167"
    readonly property color online: "#7BC67E"
    readonly property color scrim: "#B3100D0B"
    readonly property color overBoard: "#D91C1815"
    readonly property real disabledOpacity: 0.4
    readonly property var matColors: ["#B60705", "#7A4A21", "#1F6B3A", "#14666B", "#1D3F85", "#56307D", "#2B2B2E", "#CFC3AB"]

    readonly property string fontFamily: familyOf(Qt.uiLanguage)
    readonly property string iconFamily: "Material Icons"
    readonly property int pageTitleSize: 26
    readonly property int cardTitleSize: 20
    readonly property int bodySize: 17
    readonly property int detailSize: 14
    readonly property int iconSize: 24

    readonly property int spacing: 8
    readonly property int gap: 16
    readonly property int sectionGap: 24
    readonly property int radius: 10
    readonly property int touchTarget: 44
    readonly property int topBarHeight: 65
    readonly property int cutoutHeight: 40
    readonly property int entryPitch: 495
    readonly property int entryWidth: entryPitch - gap
    readonly property int pageMargin: (46 + gap) / 2

    readonly property int quick: 120
    readonly property int slow: 240

    // Pixels to the canvas unit, for what lies outside the canvas.
    property real scale: 1

    // A surface's colour under the pointer and under the finger.
    function surface(base, control) {
        if (base.a === 0)
            return Qt.alpha(text, control.down ? 0.16 : control.hovered && control.enabled ? 0.08 : 0)
        return control.down ? Qt.darker(base, 1.15) : control.hovered && control.enabled ? Qt.tint(base, "#1AFFFFFF") : base
    }

    // The family for texts in a language, as Localization::FontFamily chooses it. Han characters take a different
    // shape in each of the CJK families' languages, and those fonts place the accents of other scripts badly.
    function familyOf(language) {
        return ({
            "zh": "Noto Sans CJK SC",
            "ja": "Noto Sans CJK JP",
            "ko": "Noto Sans CJK KR"
        })[language] ?? "Noto Sans"
    }
}
