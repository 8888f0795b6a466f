// From the handshake to the Puzzle page: the picture, a fresh board, the newest saved state on top of it.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "net/api.h"
#include "pages/my_puzzles_page.h"
#include "pages/tutorial.h"
#include "play/reserve_marker.h"
#include "play/state_file.h"
#include "play/vdk_jigsaw.h"
#include "social/chat_panel.h"
#include "social/friends_page.h"

namespace {

// Empty unless the service has a state from after that time. The record that comes with it is taken over.
TaskOf<QString> FetchStateAfter(int timestamp, InstancePtr instance) {
    const auto reply = co_await Api::Get("load_state", {{"instance_id", instance->id}, {"newer_than", timestamp + 1LL}},
                                         {.logPrefix = ApiOptions::LOG_RESULT});
    Main::instance->ReadIntoUsernameMap(reply["username_map"]);
    const PuzzleInstanceInfo stored(reply["puzzle_instance_info"]);
    if (stored.id != instance->id) co_return QString();
    instance->CopyFrom(stored);
    Main::instance->myPuzzlesPage->UpdateInProgressEntry(instance);
    co_return stored.state;
}

bool RestoreSilently(VDKJigsaw& board, const QString& state) {
    const bool playAudio = std::exchange(board.playAudio, false);
    const bool restored = board.JSONToState(state);
    board.playAudio = playAudio;
    return restored;
}

}  // namespace

// Gives whether the puzzle was entered.
TaskOf<bool> Main::PlayPuzzle(PuzzlePtr puzzle, InstancePtr played, bool isNew, double token) {
    const QImage image = co_await LoadOrDownloadToTexture(ImagePath(puzzle->id), puzzle->image_version);
    if (image.isNull()) Log("Could not load image ", ImagePath(puzzle->id));
    if (image.isNull() || attemptToJoinStartTime != token) co_return false;
    BuildBoard(image, *puzzle, *played);

    // A device's own state that turns out to be damaged is as good as none, and the service is asked again.
    for (StateFile own = isNew ? StateFile() : StateFile::Read(StateFilePath(played->id)); !isNew; own = {}) {
        const QString newer = co_await FetchStateAfter(own.server_timestamp, played);
        if (attemptToJoinStartTime != token) co_return false;
        if (RestoreSilently(*jigsaw, newer.isEmpty() ? own.state : newer)) break;
        if (!newer.isEmpty() || own.server_timestamp == StateFile::NO_TIMESTAMP) break;
        BuildBoard(image, *puzzle, *played);
    }

    puzzleInstance = played;
    PreparePlay();
    NavigateToPage(Page::Puzzle, false);
    co_return true;
}

void Main::BuildBoard(const QImage& image, const PuzzleInfo& puzzle, const PuzzleInstanceInfo& played) {
    cleanUpTask.Stop();
    jigsaw->rotatePieces = played.rotate_pieces;
    jigsaw->allowSort = played.allow_auto_sort;
    const glm::ivec2 boardSize(played.width, played.height);
    PuzzleInit(image, puzzle.title, boardSize, played.id);
    SetMatColor(GetMatColor(), false);
    jigsaw->ShowBox(played.show_box);
    boxSetupTask.Stop();
    if (played.show_box) boxSetupTask = StartTask(SetupPuzzleBox(image, puzzle.title, boardSize));
}

void Main::PuzzleInit(const QImage& image, const QString& title, glm::ivec2 boardSize, int instanceID) {
    jigsaw->title_text->setOpacity(0);
    jigsaw->title_text.SetText(title.toUpper());
    finishedTask.Stop();
    finishedPanelOpen = false;
    submitPanelOpen = false;
    timer_running = false;
    timer_text.SetText({});
    elapsed_time = 0;
    jigsaw->InitializePuzzle(image, boardSize, instanceID);
    ReserveMarker::DeactivateAll();
}

void Main::PreparePlay() {
    puzzleStartTime = puzzleActiveTime = Clock::Real();
    friendsPage->Initialize();
    // Within a workshop the chat is the group's, and goes on from the lobby into the rooms.
    if (!workshop) chatPanel->ClearLog();
    UpdateChatState();
    tutorial->Init(Tutorial::Step::MOVE);
    developerButtonShown = admin;
    Device::KeepScreenAwake(true);

    timer_text.Show(showPuzzleTimer);
    elapsed_time = puzzleInstance->time_elapsed;
    DisplayElapsedTime();

    jigsaw->puzzleMoves = puzzleStartNumMoves = prevLocalSaveNumMoves = puzzleInstance->num_moves_made;
    prevLocalSaveTime = Clock::Game();
    ResetNextRemoteSaveTime();

    jigsaw->DetermineIfSolved();
    // The service never heard of a finish that came while it was away.
    if (jigsaw->solved() && !puzzleInstance->IsCompleted()) PuzzleFinished();
    ProcessQueuedEvents();
}
