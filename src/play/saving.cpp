// The board is saved on the device often, and to the service now and then. One member's save to the service counts for
// all of them, so each draws a random time for the next one. A save that the service is too busy to take is posted
// again later: the service is there, and its players should stay in their game.
#include <QRandomGenerator>
#include <QScopeGuard>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/relay.h"
#include "pages/my_puzzles_page.h"
#include "play/state_file.h"
#include "play/vdk_jigsaw.h"

namespace {

constexpr double LOCAL_SAVE_PERIOD = 30;
constexpr double MIN_REMOTE_SAVE_PERIOD = 300;
constexpr double MAX_REMOTE_SAVE_PERIOD = 600;
constexpr int SERVICE_UNAVAILABLE = 503;

bool IsBusy(const ApiReply& reply) { return reply.web.status == SERVICE_UNAVAILABLE || reply.Code() == "service_busy"; }

// Two members with 10 and 3 connections: a:2:{i:5;i:10;i:7;i:3;}
QString WriteNumberMap(const NumberMap& map) {
    QString entries;
    for (const auto& [key, value] : map) entries += QString("i:%1;i:%2;").arg(key).arg(value);
    return QString("a:%1:{%2}").arg(map.size()).arg(entries);
}

Form SaveForm(const PuzzleInstanceInfo& instance, const QString& state) {
    return {{"instance_id", instance.id},
            {"num_moves_made", instance.num_moves_made},
            {"num_pieces_placed", instance.num_pieces_placed},
            {"num_connections_made", instance.num_connections_made},
            {"num_connections_made_by_member", WriteNumberMap(instance.num_connections_made_by_member)},
            {"last_played_time", instance.last_played_time},
            {"completion_time", instance.completion_time},
            {"time_elapsed", instance.time_elapsed},
            {"state", state}};
}

}  // namespace

QString Main::StateFilePath(int instanceID) const {
    return CachePath(QString("%1/%2.json").arg(puzzle_state_dir).arg(instanceID));
}

void Main::SavePuzzleState(bool saveToServer) {
    if (!puzzleInstance) return;
    const JigsawPuzzle::Landed landed = jigsaw->LandedState();
    puzzleInstance->num_moves_made = jigsaw->puzzleMoves;
    puzzleInstance->num_pieces_placed = landed.piecesPlaced;
    puzzleInstance->last_played_time = GetCurrentServerTime();
    puzzleInstance->time_elapsed = elapsed_time;

    const StateFile file{GetCurrentServerTime(), landed.state};
    file.Write(StateFilePath(puzzleInstance->id));
    if (saveToServer) StartTask(SavePuzzleStateToServer(puzzleInstance, file.state));
}

Task Main::SavePuzzleStateToServer(InstancePtr saved, QString state) {
    const int number = ++remoteSavesBegun[saved->id];
    while (true) {
        // Counted while it is on its way, also when the task is stopped before the reply, but not while it waits.
        ++remoteSavesUnderway;
        auto underway = qScopeGuard([this] { --remoteSavesUnderway; });
        const auto reply =
            co_await Api::Upload("save_state", SaveForm(*saved, state),
                                 {.logPrefix = nullptr, .identifiers = ApiOptions::Identifiers::FirstUnlessEmpty});
        underway.dismiss();
        --remoteSavesUnderway;
        Log("SavePuzzleStateToServer() for instance ", saved->id, ": ", reply.web.body);
        if (reply.Succeeded()) break;
        // Only a reply that is no answer of the service's counts as a lost link. A refusal leaves the player in the
        // game, and the board is kept on the device.
        if (reply.web.isNetworkError || !reply.web.body.contains("success")) {
            Log("save_state.php error. Error: ", reply.web.error, ", Output: ", reply.web.body);
            DisconnectEventReceived();
            co_return;
        }
        Log("save_state.php refused. Output: ", reply.web.body);
        // Another refusal is sent again with the next save.
        if (!IsBusy(reply)) {
            if (puzzleInstance == saved) prevRemoteSaveNumMoves = -1;
            co_return;
        }
        Log("The service is busy, so the save is posted again in ", RETRY_DELAY, " s");
        co_await RealSeconds(RETRY_DELAY);
        // A later save carries a newer board.
        if (remoteSavesBegun[saved->id] != number) co_return;
    }
    if (MemberCount() >= 2) {
        const std::string event = Relay::Event(RelayedEvent::SAVE_STATE_COMPLETE, {{"puzzle_instance_id", saved->id}});
        Relay::ToGame(saved->id, event, Relay::Audience::Others);
    }
}

void Main::ResetNextRemoteSaveTime() {
    const double share = QRandomGenerator::global()->generateDouble();
    nextRemoteSaveTime = Clock::Game() + std::lerp(MIN_REMOTE_SAVE_PERIOD, MAX_REMOTE_SAVE_PERIOD, share);
    prevRemoteSaveNumMoves = puzzleInstance->num_moves_made;
}

void Main::SavePeriodically() {
    const int moves = jigsaw->puzzleMoves;
    const bool remoteIsDue = Clock::Game() >= nextRemoteSaveTime && prevRemoteSaveNumMoves < moves;
    const bool localIsDue = Clock::Game() - prevLocalSaveTime >= LOCAL_SAVE_PERIOD && prevLocalSaveNumMoves < moves;
    if (jigsaw->solved() || !(remoteIsDue || localIsDue)) return;

    SavePuzzleState(remoteIsDue);
    prevLocalSaveTime = Clock::Game();
    prevLocalSaveNumMoves = moves;
    if (!remoteIsDue) return;
    ResetNextRemoteSaveTime();
    myPuzzlesPage->RecordPuzzlePlayed(puzzleInstance);
}

// For when the app may never run another frame.
void Main::SaveOnDeviceNow() {
    if (!IsPuzzleOpen()) return;
    jigsaw->LandAllFlights();
    if (!jigsaw->solved()) SavePuzzleState(false);
}
