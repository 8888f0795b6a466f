// Every way out of a puzzle: by choice, after a long absence, and after the app has been in the background.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/localization.h"
#include "engine/platform/device.h"
#include "net/network.h"
#include "pages/my_puzzles_page.h"
#include "pages/tutorial.h"
#include "play/vdk_jigsaw.h"
#include "social/ctxt_menu.h"

namespace {

constexpr double CLEAN_UP_DELAY = 0.5;  // Until the next page has covered the board.

constexpr double PERIOD_CONSIDERED_INACTIVE = 600;
constexpr double PERIOD_DISPLAY_INACTVITY_REQUEST = 60;
constexpr double QUIET_PERIOD_BEFORE_EXIT = 10;
constexpr double LONGEST_PAUSE = 30;

Task CleanUpAfterDelay(VDKJigsaw* board) {
    co_await Seconds(CLEAN_UP_DELAY);
    board->scene.ClearBoxFaces();
    board->CleanUpPuzzle();
}

}  // namespace

void Main::ExitPuzzle() {
    if (!IsPuzzleOpen()) return;
    // What is in the air belongs to the save, and may even finish the puzzle.
    jigsaw->LandAllFlights();
    jigsaw->EndPlay();
    finishedTask.Stop();
    boxSetupTask.Stop();
    RecordVisit();
    LeaveGame();
    NavigateOutOfPuzzle();
    tutorial->ExitPuzzle();
    CtxtMenu::Deactivate();

    Frame::targetRate = ACTIVE_TARGET_FRAMERATE;
    jigsaw->TurnOffGraphicsEffects();
    Device::KeepScreenAwake(false);
    cleanUpTask = StartTask(CleanUpAfterDelay(jigsaw));
    CountPuzzlePlayed();
}

void Main::RecordVisit() {
    myPuzzlesPage->UpdateInProgressEntry(puzzleInstance);
    if (jigsaw->solved()) {
        myPuzzlesPage->RecordPuzzleFinished(puzzleInstance);
    } else if (puzzleStartNumMoves < jigsaw->puzzleMoves) {
        SavePuzzleState(true);
        myPuzzlesPage->RecordPuzzlePlayed(puzzleInstance);
    }
}

void Main::NavigateOutOfPuzzle() {
    puzzleControlsShown = false;
    navigationStack.erase(std::ranges::find(navigationStack, Page::Puzzle), navigationStack.end());
    // A breakout room was entered from the workshop's lobby, which is still open beneath it.
    workshop ? NavigateToPage(Page::Workshop, false) : NavigateHome(false);
    // That page may have been showing already, over the puzzle.
    if (!PageIsInNavigationStack(page)) navigationStack.push_back(page);
}

// Whatever a dialog asks, leaving it unanswered shows that nobody is there.
void Main::WatchForInactivity() {
    const double now = Clock::Real();
    if (now - std::max(puzzleActiveTime, jigsaw->GetPrevPressTime()) < PERIOD_CONSIDERED_INACTIVE) return;
    if (!Requestor::IsActive()) {
        Requestor::Activate(INACTIVE_REQUEST, 0, this, Tr("Messages/still_there"), Tr("General/yes"));
        inactivityRequestTime = now;
    } else if (now - inactivityRequestTime >= PERIOD_DISPLAY_INACTVITY_REQUEST &&
               now - Network::instance->prevCommandSentTime > QUIET_PERIOD_BEFORE_EXIT) {
        ExitPuzzle();
        Requestor::Deactivate();
    }
}

// Others have played on meanwhile, and the way to catch up with them is to join again.
void Main::LeaveIfResumedLate() {
    const bool late = Clock::Real() - paused_time >= LONGEST_PAUSE || !Network::instance->socketReady;
    if (!late || page == Page::Loading) return;
    if (IsPuzzleOpen()) return ExitPuzzle();
    if (PageIsInNavigationStack(Page::Workshop)) return ExitWorkshop();
    NavigateHome(false);
}
