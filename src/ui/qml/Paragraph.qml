import Interlock
import QtQuick
import QtQuick.Layouts

Label {
    id: paragraph

    // What the text leaves free of its width so that its last line is not a lone character; centred text shares it out.
    readonly property real slack: width - LineBreaks.WidthWithoutOrphan(text, font, width)

    Layout.fillWidth: true
    elide: Text.ElideNone
    leftPadding: horizontalAlignment === Text.AlignHCenter ? slack / 2 : 0
    rightPadding: slack - leftPadding
    wrapMode: Text.Wrap
}
