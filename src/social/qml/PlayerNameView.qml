import Interlock
import QtQuick
import QtQuick.Layouts

PlayerName {
    id: tag

    component StateIcon: Icon { size: 18 }

    height: 32
    highVolumeColor: Qt.darker(Theme.online, 1.6)
    ignoreImage: ignoreImage
    localMuteImage: localMuteImage
    lowVolumeColor: Theme.overBoard
    muteImage: muteImage
    nameText: nameText
    objectName: "tag"
    width: Math.min(button.implicitWidth, parent.width)

    Pressable {
        id: button

        anchors.fill: parent
        horizontalPadding: 12
        text: nameText.text
        onClicked: tag.OnClick()

        background: Rectangle {
            border.color: Theme.line
            color: Theme.surface(tag.backgroundColor, button)
            radius: height / 2

            FocusRing { control: button }
        }
        contentItem: RowLayout {
            spacing: Theme.spacing / 2

            Label {
                id: nameText

                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                objectName: "name"
            }
            StateIcon {
                id: muteImage

                color: Theme.quietText
                glyph: "mic_off"
                objectName: "muted"
            }
            StateIcon {
                id: localMuteImage

                color: Theme.error
                glyph: "volume_off"
                objectName: "localMuted"
            }
            StateIcon {
                id: ignoreImage

                color: Theme.error
                glyph: "visibility_off"
                objectName: "ignored"
            }
        }
    }
}
