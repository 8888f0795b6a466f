// The last piece is in: the finish is saved, the other members are told, and the player may leave a comment.
#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/network.h"
#include "net/relay.h"
#include "pages/formats.h"
#include "pages/my_puzzles_page.h"
#include "play/vdk_jigsaw.h"

namespace {

constexpr double FINISHED_PANEL_DELAY = 3;

}  // namespace

void Main::PuzzleFinished() {
    if (!puzzleInstance) return;
    // The service credits the finish to every player once, when the first of them reports it.
    if (!puzzleInstance->IsCompleted()) CountCompletion(true);
    puzzleInstance->completion_time = GetCurrentServerTime();
    SavePuzzleState(true);
    myPuzzlesPage->RecordPuzzleFinished(puzzleInstance);
    timer_running = false;
    Log("PuzzleFinished() set timer_running to ", timer_running);

    // Where leaving the puzzle leads.
    if (workshop) {
        return_button_text = Tr("General/return_to_workshop");
    } else {
        return_button_text = myPuzzlesPage->GetNumPuzzlesInProgress() > 0 ? Tr("General/return_to_my_puzzles")
                                                                          : Tr("General/return_to_library");
    }
    finishedTask = StartTask(ShowFinishedPanelAfterDelay());
    StartTask(AttemptRequestRatingAfterDelay());
}

Task Main::ShowFinishedPanelAfterDelay() {
    co_await Seconds(FINISHED_PANEL_DELAY);
    finishedTime = FormatElapsed(elapsed_time);
    name_input.SetText(username);
    comment_input.SetText({});
    finishedPanelOpen = true;
    jigsaw->FrameFinishedPicture();

    // Their boards should be complete by now. This completes any that has missed a move.
    if (!IsPlayingWithOthers()) co_return;
    const int instanceID = puzzleInstance->id;
    Relay::ToGame(instanceID, Relay::Event(RelayedEvent::PUZZLE_FINISHED, {{"puzzle_instance_id", instanceID}}),
                  Relay::Audience::OthersIfMember);
}

void Main::PuzzleFinishedEventReceived(const Json& event) {
    if (IsFromFellowPlayer(event)) jigsaw->CompletePuzzle();
}

void Main::OnClick_Send() {
    if (name_input.Text().isEmpty()) return;
    finishedPanelOpen = false;
    submitPanelOpen = true;
    StartTask(SendAndRedirect());
}

// The form has room for an address and a state, which the panel does not ask for.
Task Main::SendAndRedirect() {
    const Form form{{"name", name_input.Text()},
                    {"email", ""},
                    {"state", ""},
                    {"time", elapsed_time},
                    {"comment", comment_input.Text()},
                    {"title", jigsaw->title_text.Text()},
                    {"id", Network::GetClientID()}};
    Log("URL: ", baseUrl, "script/puzzle_complete.php?", EncodeForm(form));
    co_await Api::Get("puzzle_complete", form, {.logPrefix = nullptr, .identifiers = ApiOptions::Identifiers::None});
}
