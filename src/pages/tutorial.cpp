/*
 * Init decides whether a step is due, DisplayStep shows it, and Advance shrinks the bubble and
 * moves on. The order of the Step values drives the tour: Advance counts up as far as CONCLUSION,
 * while OPEN_PUZZLE lies beyond it and is shown by itself. The end of the tour is noted in Main
 * and reported to the service, that of the open puzzle step in the device's preferences.
 */
#include "pages/tutorial.h"

#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "net/api.h"
#include "ui/gui_transition.h"

namespace {

using Step = Tutorial::Step;

// The first three steps speak of fingers on a phone, and of the mouse and keys elsewhere.
const char* TermOf(Step step) {
    switch (step) {
        case Step::MOVE: return Device::phone ? "Tutorial/tutorial_move_mobile" : "Tutorial/tutorial_move_desktop";
        case Step::ZOOM: return Device::phone ? "Tutorial/tutorial_zoom_mobile" : "Tutorial/tutorial_zoom_desktop";
        case Step::ROTATE:
            return Device::phone ? "Tutorial/tutorial_rotate_mobile" : "Tutorial/tutorial_rotate_desktop";
        case Step::SORT: return "Tutorial/tutorial_sort";
        case Step::INVITE: return "Tutorial/tutorial_invite";
        case Step::CONCLUSION: return "Tutorial/tutorial_conclusion";
        default: return "Tutorial/tutorial_open_puzzle";
    }
}

bool Closes(Step step) { return step == Step::CONCLUSION || step == Step::OPEN_PUZZLE; }

// A report that the service keeps, and whose answer nobody waits for.
Task Report(const char* endpoint) { co_await Api::Get(endpoint); }

}  // namespace

void Tutorial::Init(Step step) {
    const bool completed = Main::instance->tutorial_completed;
    // The tour begins with MOVE, so a player who has completed it is stopped here. The open puzzle
    // step waits for the tour to be completed and is dropped once its key is stored.
    if (step == Step::MOVE && completed) return;
    if (step == Step::OPEN_PUZZLE && (!completed || Preferences::HasKey(OPEN_PUZZLE_DONE_KEY))) return;
    curStep = step;
    DisplayStep();
}

void Tutorial::DisplayStep() {
    QStringList texts;
    // Stops at CONCLUSION, so the open puzzle text has no part in the tour's height.
    for (int step = 0; step <= static_cast<int>(Step::CONCLUSION); ++step) texts << Tr(TermOf(static_cast<Step>(step)));
    tourTexts = texts;
    text.SetText(Tr(TermOf(curStep)));
    nextButton.Show(!Closes(curStep));
    closeButton.Show(Closes(curStep));
    Show();
    transition->StartTransition(0, 1, SMALL_SCALE, 1, false, 0, GUITransition::KEEP_DURATION,
                                GUITransition::Type::Smooth);
    Element(this).Relayout();
}

Task Tutorial::Advance() {
    transition->StartTransition(1, 0, 1, SMALL_SCALE, false, 0, GUITransition::KEEP_DURATION,
                                GUITransition::Type::Smooth);
    co_await RealSeconds(STEP_PAUSE);
    if (curStep == Step::CONCLUSION) {
        Hide();
        Main::instance->TutorialCompleted();
    } else if (curStep == Step::OPEN_PUZZLE) {
        Hide();
        // Stored on closing and not on showing, so a bubble hidden by ExitPuzzle can come back
        // another time.
        Preferences::SetInt(OPEN_PUZZLE_DONE_KEY, 1);
        Preferences::Save();
    } else {
        // Reached from MOVE to INVITE, so the sum is CONCLUSION at most.
        curStep = static_cast<Step>(static_cast<int>(curStep.value()) + 1);
        DisplayStep();
    }
}

void Main::TutorialCompleted() {
    // Set without waiting for the service, so Init obeys it even if the report fails.
    tutorial_completed = true;
    StartTask(Report("tutorial_completed"));
}

void Main::TermsAccepted() {
    terms_accepted = true;
    StartTask(Report("terms_accepted"));
}
