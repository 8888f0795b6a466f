/*
 * Binds the settings widgets to slots that pass each change on. No field holds the graphics
 * choices, which live in the widgets and on the board. Edits of name and address end in the two
 * private tasks, which finish after the slot has returned.
 */
#pragma once

#include "ui/requestor.h"
#include "ui/sub_page.h"

// The device's preferences, which take effect at once, and the account's name and address.
class SettingsPage : public SubPage, public RequestorListener {
    Q_OBJECT
    QML_ELEMENT

public:
    // Passed to Requestor::Activate with a question and handed back as the task in
    // RequestorResponse, so that the listener can tell which question was answered.
    enum RequestorTasks { LOG_IN };

    SCENE_WIDGET(InputField, usernameInput)
    SCENE_WIDGET(InputField, emailInput)
    VIEW_STATE(bool, hasPassword, false)

    SCENE_WIDGET(Dropdown, languageDropdown)
    SCENE_WIDGET(Toggle, soundToggle)
    SCENE_WIDGET(Toggle, timerToggle)
    VIEW_STATE(QColor, matColor, QColor())

    SCENE_WIDGET(Dropdown, graphicsQualityDropdown)
    SCENE_WIDGET(InputField, maxFramerateInput)
    SCENE_WIDGET(Element, graphicsOptionsPanel)
    SCENE_WIDGET(Toggle, depthOfFieldToggle)
    SCENE_WIDGET(Toggle, motionBlurToggle)
    SCENE_WIDGET(Toggle, antialiasingToggle)
    SCENE_WIDGET(Toggle, softShadowsToggle)
    SCENE_WIDGET(Toggle, hardShadowsToggle)
    SCENE_WIDGET(Toggle, vignetteToggle)
    SCENE_WIDGET(Toggle, piecesToggle)
    SCENE_WIDGET(Toggle, vSyncToggle)

    // Shows and applies the present state. Merely opening the page refreshes nothing.
    void Initialize();
    // Also switches to the stored language, or else to the system's.
    void PopulateLanguageDropdown();

    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

public slots:
    void OnChange_Language();
    void OnValueChanged_Sound(bool on);
    void OnValueChanged_ShowTimer(bool on);
    void OnValueChanged_MatColor(const QColor& color);
    // This slot and the next send the whole set again, because SetGraphicsQuality takes the
    // settings together.
    void OnChange_GraphicsQuality() { RecordGraphicsQualitySettings(); }
    void OnValueChanged_GraphicsOption() { RecordGraphicsQualitySettings(); }
    void OnEndEdit_MaxFramerate();

    void OnEndEdit_Username();
    void OnEndEdit_Email();
    void OnClick_CreatePassword();
    void OnClick_ChangePassword();
    void OnClick_LogIn();
    void OnClick_LogInAnother();

private:
    // Copies from the board to the widgets; RecordGraphicsQualitySettings goes the other way.
    void ShowGraphicsSettings();
    void RecordGraphicsQualitySettings();
    Task ChangeUsername(QString name);
    Task ChangeEmail(QString address);
};
