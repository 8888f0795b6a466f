import Interlock
import QtQuick
import QtQuick.Layouts

Notification {
    id: banner

    anchors.horizontalCenter: parent.horizontalCenter
    height: button.implicitHeight
    notificationText: button
    transition: transition
    visible: false
    width: Theme.entryWidth

    GUITransition { id: transition }
    AdaptTopPanelToCutout {
        modifyY: true
        yAdd: Theme.cutoutHeight
        yBase: Theme.topBarHeight + Theme.spacing
    }
    Pressable {
        id: button

        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        objectName: "banner"
        padding: Theme.gap
        onClicked: banner.OnClick_Notification()

        background: Rectangle {
            border.color: Theme.accent
            color: banner.leadsSomewhere ? Theme.surface(Theme.raised, button) : Theme.raised
            radius: Theme.radius
        }

        contentItem: RowLayout {
            spacing: Theme.gap

            Icon {
                color: Theme.accent
                glyph: "notifications"
            }
            Paragraph {
                elide: Text.ElideRight
                maximumLineCount: 8
                text: button.text
            }
            Icon {
                glyph: "chevron_right"
                visible: banner.leadsSomewhere
            }
        }
    }
}
