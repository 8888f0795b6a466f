// The handshake with which every way into a puzzle ends. The joiner enters the game, and has a member save the board to
// the service, from where it fetches the newest state. An attempt is known by its token, and gives way to a newer one.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "net/relay.h"
#include "play/vdk_jigsaw.h"
#include "social/join_page.h"

namespace {

constexpr double SOCKET_WAIT = 4;
constexpr double SAVE_REQUEST_WAIT = 5;

bool IsLoneHost(const PuzzleInstanceInfo& instance, int userID) {
    return instance.host == userID && instance.players.size() == 1;
}

// Ends with the condition, at the deadline, or when a newer attempt has begun.
Until WhileAttemptLasts(double token, double deadline, std::function<bool()> condition) {
    return Until(
        [=] { return condition() || Clock::Real() > deadline || Main::instance->attemptToJoinStartTime != token; });
}

Task Join(Main& main, int instanceID, bool isNew) { co_await main.RunJoin(instanceID, isNew); }

}  // namespace

void Main::JoinPuzzle(int instanceID, bool isNew) { StartTask(Join(*this, instanceID, isNew)); }

TaskOf<bool> Main::RunJoin(int instanceID, bool isNew) {
    const InstancePtr joined = GetInstanceInfo(instanceID);
    const PuzzlePtr puzzle = joined ? GetPuzzleInfo(joined->puzzle_id) : nullptr;
    if (!puzzle) co_return false;
    Log("Joining puzzle instance ", instanceID, ". Join code: ", joined->join_code);

    const double token = BeginJoin(instanceID);
    const bool entered = co_await ShakeHands(joined, token) && co_await PlayPuzzle(puzzle, joined, isNew, token);
    if (entered && joinPage->InvitationCancelled(instanceID)) AnnounceInvitationEnded(instanceID, userID);
    EndJoin(token, entered);
    co_return entered;
}

double Main::BeginJoin(int instanceID) {
    // An invitation can be accepted on a page that lies over another puzzle.
    ExitPuzzle();
    loadingText.SetText(Tr("Messages/loading"));
    NavigateToPage(Page::Loading, false);

    // The clock stands still within a frame, yet the token must be later than all that has happened in this one.
    attemptToJoinStartTime = std::nextafter(std::max(Clock::Real(), attemptToJoinStartTime), HUGE_VAL);
    attemptToJoinPuzzleInstanceID = instanceID;
    member_info_list.clear();
    DiscardQueuedBoardEvents();
    return puzzleJoinToken = attemptToJoinStartTime;
}

void Main::EndJoin(double token, bool entered) {
    if (puzzleJoinToken != token) return;
    puzzleJoinToken = 0;
    if (!entered) LeaveGame();
    if (attemptToJoinStartTime != token) return;
    attemptToJoinStartTime = 0;
    if (page == Page::Loading) NavigateBack();
}

// Gives whether the puzzle may be entered. A host who has no other players needs no game server.
TaskOf<bool> Main::ShakeHands(InstancePtr joined, double token) {
    const double deadline = token + ATTEMPT_JOIN_MAX_WAIT;
    co_await WhileAttemptLasts(token, token + SOCKET_WAIT, [] { return Network::instance->socketReady; });
    if (Network::instance->socketReady && attemptToJoinStartTime == token) {
        SendJoinGame();
        co_await WhileAttemptLasts(token, deadline, [=, this] { return membersReceivedTime >= token; });
    }
    if (attemptToJoinStartTime != token) co_return false;

    if (membersReceivedTime >= token) {
        co_await RequestHandOver(joined->id, token);
    } else if (!IsLoneHost(*joined, userID)) {
        Requestor::ShowMessage(Tr("Messages/cant_connect_multiplayer_please_check"));
        co_return false;
    }
    co_return attemptToJoinStartTime == token && (Clock::Real() <= deadline || IsLoneHost(*joined, userID));
}

Task Main::RequestHandOver(int instanceID, double token) {
    Log("Members event received.");
    const auto saved = [=, this] { return saveStateCompleteReceivedTime >= token; };
    // A copy, since members may come and go meanwhile.
    for (const UserInfo& member : std::vector(member_info_list)) {
        if (member.id == userID) continue;
        DiscardQueuedBoardEvents();
        Relay::ToUser(member.id, Relay::Event(RelayedEvent::REQUEST_SAVE_STATE, {{"puzzle_instance_id", instanceID}}));
        co_await WhileAttemptLasts(token, Clock::Real() + SAVE_REQUEST_WAIT, saved);
        if (saved() || Clock::Real() > token + ATTEMPT_JOIN_MAX_WAIT || attemptToJoinStartTime != token) break;
    }
}

void Main::SendJoinGame() {
    const JsonObject command{{"command", Command::JOIN_GAME},
                             {"game_id", std::to_string(attemptToJoinPuzzleInstanceID)}};
    Network::instance->SendCommand(command.Text(Closing::TrailingComma), true);
    joinGameSent = true;
}

// Whoever plays on without the link must be back in the game once it returns, or a later joiner would find nobody
// there, and play a board of their own.
void Main::RejoinGameIfNeeded() {
    if (!Network::instance->socketReady) {
        joinGameSent = false;
    } else if (!joinGameSent && IsPuzzleOpen()) {
        SendJoinGame();
    }
}

void Main::LeaveGame() {
    Network::instance->SendCommand(JsonObject{{"command", Command::EXIT_GAME}}.Text(Closing::TrailingComma));
    attemptToJoinPuzzleInstanceID = NO_INSTANCE;
    puzzleInstance.reset();
    UpdateChatState();
}

void Main::RequestSaveStateEventReceived(const Json& event) {
    if (!IsFromFellowPlayer(event)) return;
    // The joiner was not there yet to hear of the moves that are still being shown here; the state holds where they
    // end.
    SavePuzzleState(true);
}

void Main::SaveStateCompleteEventReceived(const Json& event) {
    const InstancePtr saved = CurrentInstance();
    if (!saved || event["puzzle_instance_id"].Int() != saved->id || !TakesPart(event["sender_user_id"].Int())) return;
    saveStateCompleteReceivedTime = Clock::Real();
    if (puzzleInstance) ResetNextRemoteSaveTime();
}
