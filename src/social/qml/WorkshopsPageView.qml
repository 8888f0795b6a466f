import Interlock
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

WorkshopsPage {
    id: page

    codeInput: code.input
    height: parent.height
    hostWorkshopPanel: hostPanel
    objectName: "workshopsPage"
    rowTemplate: WorkshopEntryView {}
    visible: false
    width: parent.width
    workshopsContent: workshops.rows
    workshopsPanel: workshops

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/workshops")
        onBack: page.OnClick_Back()

        ScrollList {
            T.ScrollBar.vertical: null
            anchors.fill: parent

            EntryGrid {
                id: ways

                Card {
                    id: codeCard

                    height: ways.columns > 1 && hostPanel.visible ? Math.max(implicitHeight, hostPanel.implicitHeight) : implicitHeight

                    SectionTitle { text: qsTrId("Workshops Page/join_by_code") }
                    ActionField {
                        id: code

                        buttonText: qsTrId("General/join")
                        label: qsTrId("Workshops Page/code_hint")
                        name: "code"
                        primary: true
                        onTriggered: page.OnClick_JoinByCode()
                    }
                }
                Card {
                    id: hostPanel

                    height: ways.columns > 1 ? Math.max(implicitHeight, codeCard.implicitHeight) : implicitHeight
                    objectName: "hostPanel"

                    SectionTitle { text: qsTrId("Workshops Page/host_title") }
                    Paragraph {
                        quiet: true
                        size: Theme.detailSize
                        text: qsTrId("Workshops Page/host_hint")
                    }
                    Button {
                        Layout.alignment: Qt.AlignRight
                        glyph: "add"
                        objectName: "create"
                        text: qsTrId("Workshops Page/create")
                        onClicked: page.OnClick_CreateWorkshop()
                    }
                }
            }
            EntrySection {
                id: workshops

                objectName: "workshops"
                title: qsTrId("Workshops Page/your_workshops")
            }
            EmptyState {
                glyph: "groups"
                objectName: "empty"
                text: qsTrId("Workshops Page/empty")
                visible: !workshops.visible
            }
        }
    }
}
