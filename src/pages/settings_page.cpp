/*
 * Fills the settings controls from the present state and carries each change back. Sound, timer,
 * mat colour, language and graphics change Main or the board straight from the slot. A new name or
 * address instead goes to the service in a task, and Main takes it over once the reply reports
 * success. The graphics controls hold no state of their own in the class: ShowGraphicsSettings
 * copies the board into the widgets, and RecordGraphicsQualitySettings reads the whole set back
 * out of them, so the first must have run before the second.
 */
#include "pages/settings_page.h"

#include <QLocale>

#include "app/main.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "net/api.h"
#include "net/network.h"
#include "pages/account_rules.h"
#include "play/vdk_jigsaw.h"
#include "social/player_list.h"
#include "wire/json_writer.h"
#include "wire/messages.h"
#include "wire/numbers.h"
#include "wire/user_names.h"

namespace {

using Mode = JigsawPuzzle::GraphicsQualityMode;
using Page = Main::Page;

constexpr int NO_CAP = -1;

struct QualityOption {
    const char* term;
    Mode mode;
};

// The position in this table is the index in the dropdown, both when the board's mode is shown and
// when the choice is read back.
constexpr std::array<QualityOption, 4> QUALITY_OPTIONS{{{"Settings Page/best", Mode::BEST},
                                                        {"Settings Page/fastest", Mode::FASTEST},
                                                        {"Settings Page/auto", Mode::AUTO},
                                                        {"Settings Page/manual", Mode::MANUAL}}};

// Gives a positive cap as it stands and turns the rest into NO_CAP: "60" gives 60, while "0", "-5"
// and text that does not parse give -1.
int ReadFramerateCap(const QString& text) {
    const int cap = ParseInt(text.toStdString()).value_or(NO_CAP);
    return cap > 0 ? cap : NO_CAP;
}

// The result indexes the parallel language lists of Main. The stored choice is looked up by its
// English name and comes first. Next comes the system's locale, cut at the underscore, so that
// "pt_BR" is looked up as "pt". If neither is in its list, the result is English.
int InitialLanguage() {
    const qsizetype stored = Main::languageEnglishNames.indexOf(Preferences::GetString("language"));
    const qsizetype ofSystem = Main::languageCodes.indexOf(QLocale::system().name().section('_', 0, 0));
    return static_cast<int>(stored >= 0 ? stored : ofSystem >= 0 ? ofSystem : qsizetype{Main::ENGLISH});
}

// The index must lie within languageCodes. When the language cannot be set, curLanguage stays as
// it was, so it keeps naming the language in use.
bool UseLanguage(int language) {
    if (!Localization::SetLanguage(Main::languageCodes[language])) return false;
    Main::instance->curLanguage = static_cast<Main::Languages>(language);
    return true;
}

void StoreSwitch(const char* key, bool on) {
    Preferences::SetInt(key, on);
    Preferences::Save();
}

}  // namespace

void SettingsPage::Initialize() {
    Main& main = *Main::instance;
    usernameInput.SetText(main.username);
    emailInput.SetText(main.email);
    hasPassword = main.created_password;

    main.ApplyStoredScreenMode();
    // With nothing stored, sound is on and the timer is hidden.
    main.jigsaw->playAudio = Preferences::GetInt("Sound", 1) != 0;
    main.showPuzzleTimer = Preferences::GetInt("ShowTimer", 0) != 0;
    soundToggle.SetOn(main.jigsaw->playAudio);
    timerToggle.SetOn(main.showPuzzleTimer);
    matColor = Main::GetMatColor();

    // The order matters: recording reads the widgets, so they must hold the board's values first,
    // or the board would be given whatever the widgets held before.
    ShowGraphicsSettings();
    RecordGraphicsQualitySettings();
}

void SettingsPage::PopulateLanguageDropdown() {
    UseLanguage(InitialLanguage());
    languageDropdown.SetOptions(Main::languageNames);
    languageDropdown.SetOptionLanguages(Main::languageCodes);
    // Taken from curLanguage and not from InitialLanguage, so that the dropdown shows the language
    // in use even if the switch failed.
    languageDropdown.SetIndex(Main::instance->curLanguage);
}

void SettingsPage::OnChange_Language() {
    const int language = languageDropdown.Index();
    // Choosing the current language again ends here, and so does a failed switch, before anything
    // is stored.
    if (language == Main::instance->curLanguage || !UseLanguage(language)) return;
    Log("OnChange_Language() to ", Main::languageEnglishNames[language]);
    // InitialLanguage looks for this English name at the next start. An index would point to
    // another language if the list were reordered.
    Preferences::SetString("language", Main::languageEnglishNames[language]);
    Preferences::Save();
    // The names in the quality dropdown are translated strings, so they have to be built again in
    // the new language.
    ShowGraphicsSettings();
    Main::instance->PopulateUI();
}

void SettingsPage::OnValueChanged_Sound(bool on) {
    Main::instance->jigsaw->playAudio = on;
    StoreSwitch("Sound", on);
}

void SettingsPage::OnValueChanged_ShowTimer(bool on) {
    Main::instance->showPuzzleTimer = on;
    StoreSwitch("ShowTimer", on);
}

void SettingsPage::OnValueChanged_MatColor(const QColor& color) {
    matColor = color;
    Main::instance->SetMatColor(color, true);
}

void SettingsPage::ShowGraphicsSettings() {
    const JigsawPuzzle& board = *Main::instance->jigsaw;
    QStringList names;
    for (const QualityOption& option : QUALITY_OPTIONS) names.append(Tr(option.term));
    graphicsQualityDropdown.SetOptions(names);
    const auto chosen = std::ranges::find(QUALITY_OPTIONS, board.graphicsQualityMode, &QualityOption::mode);
    // A mode that is missing from the table leaves the dropdown's index alone.
    if (chosen != QUALITY_OPTIONS.end()) graphicsQualityDropdown.SetIndex(chosen - QUALITY_OPTIONS.begin());

    maxFramerateInput.SetText(QString::number(board.graphicsMaxFramerate));
    depthOfFieldToggle.SetOn(board.graphicsDepthOfField);
    motionBlurToggle.SetOn(board.graphicsMotionBlur);
    antialiasingToggle.SetOn(board.graphicsAntialiasing);
    softShadowsToggle.SetOn(board.graphicsSoftShadows);
    hardShadowsToggle.SetOn(board.graphicsHardShadows);
    vignetteToggle.SetOn(board.graphicsVignette);
    piecesToggle.SetOn(board.graphics3DPieces);
    vSyncToggle.SetOn(board.graphicsVSync);
}

void SettingsPage::RecordGraphicsQualitySettings() {
    // The dropdown must have been filled by now, because at() throws for an index outside the
    // table.
    const Mode mode = QUALITY_OPTIONS.at(graphicsQualityDropdown.Index()).mode;
    Main::instance->jigsaw->SetGraphicsQuality(
        mode, ReadFramerateCap(maxFramerateInput.Text()), depthOfFieldToggle.IsOn(), motionBlurToggle.IsOn(),
        antialiasingToggle.IsOn(), softShadowsToggle.IsOn(), hardShadowsToggle.IsOn(), vignetteToggle.IsOn(),
        piecesToggle.IsOn(), vSyncToggle.IsOn());
    // The separate switches are shown for the manual mode alone, though their values are passed to
    // the board in the other modes too.
    graphicsOptionsPanel.Show(mode == Mode::MANUAL);
}

void SettingsPage::OnEndEdit_MaxFramerate() {
    // Writes the cap back as it was understood, so the field agrees with what the board is given:
    // "0" turns into "-1".
    maxFramerateInput.SetText(QString::number(ReadFramerateCap(maxFramerateInput.Text())));
    RecordGraphicsQualitySettings();
}

void SettingsPage::OnEndEdit_Username() {
    Log("Username edited");
    // Cleaning comes before the comparison, so an edit that cleans to the present name sends no
    // request.
    const QString name = CleanUsername(usernameInput.Text());
    if (name == Main::instance->username) return;
    // In characters, as the service counts them, where an emoji beyond the first plane takes two UTF-16 units.
    const qsizetype length = name.toUcs4().size();
    if (!name.isEmpty() && length <= MAX_USERNAME_LENGTH && !HasHiddenCharacter(name)) {
        Main::instance->StartTask(ChangeUsername(name));
        return;
    }
    // Reached by a name that is empty, too long or has a hidden character. The field returns to
    // the present name. An empty name gets no message, and one with both other failings gets the
    // message about its length.
    usernameInput.SetText(Main::instance->username);
    if (length > MAX_USERNAME_LENGTH) {
        Requestor::ShowMessage(Tr("Messages/username_max_length", {{"max_length", MAX_USERNAME_LENGTH}}));
    } else if (!name.isEmpty()) {
        Requestor::ShowMessage(Tr(HIDDEN_CHARACTERS_TERM));
    }
}

// The name is taken by value, because the coroutine still needs it after the wait, when the
// caller's string may be gone.
Task SettingsPage::ChangeUsername(QString name) {
    const ApiReply reply = co_await Main::instance->RequestUsername(name);
    // A refused name is replaced by the present one. After other errors the typed name stays in
    // the field, ready for another try.
    if (IsRefusedName(reply.Code())) usernameInput.SetText(Main::instance->username);
}

// Adopts the name on success and returns the reply in either case, so that the caller can react to
// a refusal in its own way.
TaskOf<ApiReply> Main::RequestUsername(QString name) {
    Log("Changing the user name to ", name);
    const auto reply = co_await Api::Get("change_username", {{"username", name}});
    // The two codes listed have messages of their own; other failures use the fallback.
    if (reply.SucceededOrExplain(
            {{"username_taken", "Messages/username_taken"}, {"invalid_username", HIDDEN_CHARACTERS_TERM}},
            Fallback::ErrorCode)) {
        username = name;
        SetUsername(userID, name);
        usernameText.SetText(name);
        settingsPage->usernameInput.SetText(name);
    }
    co_return reply;
}

// Updates the name map and the player lists on this device, then sends the command to the network.
// The command carries the name but no id, and it is sent whatever id is passed in.
void Main::SetUsername(int id, const QString& name) {
    instance->usernameMap[id] = name;
    for (PlayerList* list : PlayerList::all) list->SetUsername(id, name);
    const JsonObject command{{"command", Command::CHANGE_USERNAME}, {"username", name}};
    Network::instance->SendCommand(command.Text(Closing::TrailingComma));
}

void SettingsPage::OnEndEdit_Email() {
    Log("Email edited");
    const QString address = emailInput.Text();
    // An empty address skips the check, so clearing the field is sent to the service as a change
    // if an address was set before.
    if (!address.isEmpty() && !IsValidEmail(address)) {
        emailInput.SetText(Main::instance->email);
        Requestor::ShowMessage(Tr("Messages/enter_valid_email"));
    } else if (address != Main::instance->email) {
        Main::instance->StartTask(ChangeEmail(address));
    }
}

Task SettingsPage::ChangeEmail(QString address) {
    Log("Changing the e-mail address to ", address);
    const auto reply = co_await Api::Get("change_email", {{"email", address}});
    // On failure the account keeps its address, and the typed one stays in the field.
    if (!reply.SucceededOrExplain({}, Fallback::ErrorCode)) co_return;
    Main::instance->email = address;
    Main::instance->emailText.ShowText(address);
    emailInput.SetText(address);
}

void SettingsPage::OnClick_CreatePassword() { Main::instance->NavigateToPage(Page::CreateAccount, false); }
void SettingsPage::OnClick_ChangePassword() { Main::instance->NavigateToPage(Page::ChangePassword, false); }
void SettingsPage::OnClick_LogInAnother() { Main::instance->NavigateToPage(Page::LogIn, false); }

// Without a password there is no way back to this account and its puzzles.
void SettingsPage::OnClick_LogIn() {
    // With no puzzles in the list the question is skipped.
    if (Main::instance->puzzle_instance_list.empty()) return OnClick_LogInAnother();
    Requestor::Activate(LOG_IN, 0, this, Tr("Messages/login_access_warning"), Tr("General/yes"), Tr("General/no"));
}

void SettingsPage::RequestorResponse(int task, int, Requestor::RequestorButton result) {
    // The left button is taken as the yes. Other answers leave the user on this page.
    if (task == LOG_IN && result == Requestor::LeftButton) OnClick_LogInAnother();
}
