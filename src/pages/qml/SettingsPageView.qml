import Interlock
import QtQuick
import QtQuick.Layouts

SettingsPage {
    id: page

    // A field whose text counts once the user leaves it or presses Return.
    component Setting: Field {
        id: setting

        readonly property bool editing: input.activeFocus

        signal edited

        onAccepted: input.focus = false
        onEditingChanged: if (!editing) setting.edited()
    }
    component Caption: Paragraph {
        Layout.bottomMargin: -Theme.spacing / 2
        quiet: true
        size: Theme.detailSize
    }
    component Section: Card {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: Theme.entryWidth
    }
    component Effect: Toggle {
        Layout.preferredWidth: 1
        Layout.fillWidth: true
        onToggled: main.settingsPage.OnValueChanged_GraphicsOption()
    }

    antialiasingToggle: antialiasing
    depthOfFieldToggle: depthOfField
    emailInput: email.input
    graphicsOptionsPanel: graphicsOptions
    graphicsQualityDropdown: quality
    hardShadowsToggle: hardShadows
    height: parent.height
    languageDropdown: language
    maxFramerateInput: maxFramerate.input
    motionBlurToggle: motionBlur
    objectName: "settingsPage"
    piecesToggle: pieces
    softShadowsToggle: softShadows
    soundToggle: sound
    timerToggle: timer
    usernameInput: username.input
    vSyncToggle: vSync
    vignetteToggle: vignette
    visible: false
    width: parent.width

    PageFrame {
        hasBack: true
        title: qsTrId("Menu/settings")
        onBack: page.OnClick_Back()

        ScrollList {
            anchors.fill: parent

            GridLayout {
                columnSpacing: Theme.gap
                columns: Math.max(1, Math.floor(page.width / Theme.entryPitch))
                rowSpacing: Theme.gap

                Section {
                    Layout.fillHeight: true

                    SectionTitle { text: qsTrId("Settings Page/account") }
                    Setting {
                        id: username

                        label: qsTrId("Account/username")
                        name: "username"
                        onEdited: page.OnEndEdit_Username()
                    }
                    Setting {
                        id: email

                        Layout.bottomMargin: Theme.spacing
                        label: qsTrId("Account/email")
                        name: "email"
                        onEdited: page.OnEndEdit_Email()
                    }
                    Button {
                        Layout.fillWidth: true
                        objectName: "createPassword"
                        text: qsTrId("Account/create_password")
                        visible: !page.hasPassword
                        onClicked: page.OnClick_CreatePassword()
                    }
                    Button {
                        Layout.fillWidth: true
                        objectName: "logIn"
                        text: qsTrId("Account/log_in")
                        visible: !page.hasPassword
                        onClicked: page.OnClick_LogIn()
                    }
                    Button {
                        Layout.fillWidth: true
                        objectName: "changePassword"
                        text: qsTrId("Account/change_password")
                        visible: page.hasPassword
                        onClicked: page.OnClick_ChangePassword()
                    }
                    Button {
                        Layout.fillWidth: true
                        objectName: "logInAnother"
                        text: qsTrId("Settings Page/log_in_another")
                        visible: page.hasPassword
                        onClicked: page.OnClick_LogInAnother()
                    }
                    Item { Layout.fillHeight: true }
                }
                Section {
                    Layout.fillHeight: true

                    SectionTitle { text: qsTrId("Settings Page/game") }
                    Caption { text: qsTrId("Settings Page/language") }
                    Dropdown {
                        id: language

                        Accessible.name: qsTrId("Settings Page/language")
                        Layout.fillWidth: true
                        objectName: "language"
                        onActivated: page.OnChange_Language()
                    }
                    Toggle {
                        id: sound

                        Layout.fillWidth: true
                        objectName: "sound"
                        text: qsTrId("Settings Page/sound")
                        onToggled: page.OnValueChanged_Sound(checked)
                    }
                    Toggle {
                        id: timer

                        Layout.fillWidth: true
                        objectName: "timer"
                        text: qsTrId("Settings Page/timer")
                        onToggled: page.OnValueChanged_ShowTimer(checked)
                    }
                    Caption { text: qsTrId("Settings Page/mat_color") }
                    RowLayout {
                        Layout.fillHeight: false
                        spacing: Theme.spacing

                        Repeater {
                            model: Theme.matColors

                            Swatch {
                                required property color modelData

                                Layout.fillWidth: true
                                chosen: Qt.colorEqual(page.matColor, color)
                                color: modelData
                                text: qsTrId("Settings Page/mat_color") + " " + color
                                onClicked: page.OnValueChanged_MatColor(color)
                            }
                        }
                    }
                    Item { Layout.fillHeight: true }
                }
                Section {
                    Layout.columnSpan: parent.columns === 2 ? 2 : 1

                    SectionTitle { text: qsTrId("Settings Page/graphics") }
                    Caption { text: qsTrId("Settings Page/quality") }
                    Dropdown {
                        id: quality

                        Accessible.name: qsTrId("Settings Page/quality")
                        Layout.fillWidth: true
                        objectName: "quality"
                        onActivated: page.OnChange_GraphicsQuality()
                    }
                    Setting {
                        id: maxFramerate

                        label: qsTrId("Settings Page/max_framerate")
                        name: "maxFramerate"
                        onEdited: page.OnEndEdit_MaxFramerate()
                    }
                    GridLayout {
                        id: graphicsOptions

                        columnSpacing: 3 * Theme.gap
                        columns: Math.floor(page.width / Theme.entryPitch) === 2 ? 2 : 1
                        rowSpacing: 0

                        Effect {
                            id: pieces

                            objectName: "pieces"
                            text: qsTrId("Settings Page/pieces_3d")
                        }
                        Effect {
                            id: hardShadows

                            objectName: "hardShadows"
                            text: qsTrId("Settings Page/hard_shadows")
                        }
                        Effect {
                            id: softShadows

                            objectName: "softShadows"
                            text: qsTrId("Settings Page/soft_shadows")
                        }
                        Effect {
                            id: antialiasing

                            objectName: "antialiasing"
                            text: qsTrId("Settings Page/antialiasing")
                        }
                        Effect {
                            id: depthOfField

                            objectName: "depthOfField"
                            text: qsTrId("Settings Page/depth_of_field")
                        }
                        Effect {
                            id: motionBlur

                            objectName: "motionBlur"
                            text: qsTrId("Settings Page/motion_blur")
                        }
                        Effect {
                            id: vignette

                            objectName: "vignette"
                            text: qsTrId("Settings Page/vignette")
                        }
                        Effect {
                            id: vSync

                            objectName: "vSync"
                            text: qsTrId("Settings Page/vsync")
                        }
                    }
                }
            }
        }
    }
}
