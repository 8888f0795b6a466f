/*
 * Leads a user without a name of their own through three steps: choosing a name, starting a puzzle
 * and finding the menu. DisplayStep draws whatever curStep holds, and Advance fades it out, moves
 * curStep on and draws again, or closes the overlay after the last step. A press on the name step
 * goes through SubmitUsername and ChangeUsername, and reaches Advance only when the request for
 * the name succeeds; on the other steps it goes straight to Advance.
 */
#include "pages/intro.h"

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "pages/account_rules.h"
#include "ui/gui_transition.h"
#include "ui/requestor.h"
#include "ui/scale_panel.h"
#include "wire/user_names.h"

namespace {

struct StepTexts {
    const char* text;
    const char* button;
};

StepTexts TextsOf(Intro::Step step) {
    switch (step) {
        case Intro::Step::NAME: return {"Intro/intro_name", "General/next"};
        case Intro::Step::START_PUZZLE: return {"Intro/intro_start_puzzle", "General/next"};
        default: return {"Intro/intro_menu", "General/okay"};
    }
}

}  // namespace

Intro::~Intro() {
    // Tasks stop first, because ChangeUsername and Advance use members after each wait. The
    // pointer is cleared only while it is this object, as the constructor of a newer Intro may
    // have replaced it.
    StopTasks();
    if (instance == this) instance = nullptr;
}

void Intro::Init() {
    if (Main::instance->custom_username) return;
    curStep = Step::NAME;
    DisplayStep();
    if (introBaseObject.IsShown()) scalePanel->UpdateScale();
}

void Intro::DisplayStep() {
    const StepTexts texts = TextsOf(curStep);
    text.SetText(Tr(texts.text));
    button.SetText(Tr(texts.button));
    usernamePanel.Show(curStep == Step::NAME);
    button.Enable();
    introBaseObject.Show();
    // Ends a fade out that is still under way.
    baseTransition->StartTransition(1, 1, 1, 1, false, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Linear);
    transition->StartTransition(0, 1, 1, 1, false, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Smooth);
    Element(this).Relayout();
    if (curStep == Step::NAME) usernameInput.Focus();
}

void Intro::Close() {
    button.Enable(false);
    baseTransition->StartTransition(1, 0, 1, 1, true, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Linear);
}

void Intro::ButtonPressed() {
    if (curStep == Step::NAME) return SubmitUsername();
    StartTask(Advance());
}

void Intro::SubmitUsername() {
    // With a period of 2, a press 1.5 seconds after the last submission is dropped without a
    // message.
    if (Clock::Real() - prevSubmitUsernameTime <= RESUBMIT_PERIOD) return;
    const QString username = usernameInput.Text();
    if (username.isEmpty()) return Requestor::ShowMessage(Tr("Messages/enter_username"));
    if (HasHiddenCharacter(username)) {
        usernameInput.SetText(Main::instance->username);
        return Requestor::ShowMessage(Tr(HIDDEN_CHARACTERS_TERM));
    }
    // Set only when a name is really sent, so that an empty or rejected entry can be corrected and
    // submitted at once.
    prevSubmitUsernameTime = Clock::Real();
    StartTask(ChangeUsername(username));
}

Task Intro::ChangeUsername(QString username) {
    Log("Registering the user name ", username);
    Main& main = *Main::instance;
    const ApiReply reply = co_await main.RequestUsername(username);
    if (reply.Succeeded()) {
        main.custom_username = true;
        usernameInput.SetText(username);
        co_await Advance();
    } else if (IsRefusedName(reply.Code())) {
        // A refused name gives way to the current one. After any other failure the typed text
        // stays, ready to be sent again.
        usernameInput.SetText(main.username);
    }
}

// The button waits for the next step, so that a quick second press cannot skip one.
Task Intro::Advance() {
    button.Enable(false);
    transition->StartTransition(1, 0, 1, 1, false, 0, GUITransition::KEEP_DURATION, GUITransition::Type::Smooth);
    co_await RealSeconds(STEP_PAUSE);
    if (curStep == Step::MENU) {
        Close();
        co_return;
    }
    curStep = curStep == Step::NAME ? Step::START_PUZZLE : Step::MENU;
    DisplayStep();
}
