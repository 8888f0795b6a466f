import Interlock
import QtQuick
import QtQuick.Layouts

WorkshopEntry {
    id: row

    implicitHeight: card.implicitHeight
    implicitWidth: Theme.entryWidth
    infoText: info
    objectName: "workshopRow"
    titleText: title

    Card {
        id: card

        anchors.fill: parent

        RowLayout {
            spacing: Theme.gap

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing / 2

                SectionTitle {
                    id: title

                    objectName: "title"
                }
                Label {
                    id: info

                    Layout.fillWidth: true
                    objectName: "info"
                    quiet: true
                    size: Theme.detailSize
                }
            }
            Button {
                objectName: "enter"
                primary: true
                text: qsTrId("Workshops Page/enter")
                onClicked: row.OnClick_Enter()
            }
        }
    }
}
