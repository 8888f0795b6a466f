// Saved boards. Every player saves the same board, at any time and in any order, so a save is merged into what the
// server holds: progress only ever goes forward.
#include <QRegularExpression>
#include <algorithm>

#include "server/api/endpoints.h"
#include "server/api/replies.h"
#include "server/refusals.h"

namespace server {
namespace {

constexpr double MAX_TIME_ELAPSED = 1e9;
// What the saved boards of one host's instances may take in all. A board names only the pieces that are not where they
// start, in about 100 bytes each, so the largest (10,000 pieces) is about 1 MB and one of 1,000 pieces at most 100 KB:
// this holds 64 of the largest boards, or 640 of 1,000 pieces, where a keen player has a few dozen. Without it, new
// instances with boards of 2 MB would fill the disk.
constexpr int64_t MAX_BOARD_BYTES_OF_HOST = 64 << 20;

Instance PlayedInstance(Call& call) {
    Instance instance = NamedInstance(call, "instance_id");
    Require(instance.RoleOf(call.user.id) == Role::Player, NOT_ALLOWED);
    return instance;
}

// Two members with 10 and 3 connections are written a:2:{i:5;i:10;i:7;i:3;}
std::map<int, int> ReadConnectionsByMember(const Call& call) {
    static const QRegularExpression WHOLE(R"(\Aa:\d+:\{(?:i:-?\d{1,9};i:\d{1,9};)*+\}\z)");
    static const QRegularExpression ENTRY(R"(i:(-?\d+);i:(\d+);)");
    const QString text = QString::fromStdString(call.Text("num_connections_made_by_member", 1, SIZE_MAX));
    Require(WHOLE.match(text).hasMatch(), BAD_REQUEST);

    std::map<int, int> connections;
    for (const auto& entry : ENTRY.globalMatch(text))
        connections[entry.captured(1).toInt()] = entry.captured(2).toInt();
    return connections;
}

void MergeConnections(Call& call, Instance& instance) {
    const int total = instance.TotalConnections();
    instance.num_connections_made =
        std::clamp(call.Int("num_connections_made", 0), instance.num_connections_made, total);

    auto& credited = instance.num_connections_made_by_member;
    int uncredited = total;
    for (const auto& [userID, count] : credited) uncredited -= count;
    for (const auto& [userID, count] : ReadConnectionsByMember(call)) {
        const Role role = instance.RoleOf(userID);
        if (role != Role::Player && role != Role::Blocked) continue;
        const int rise = std::min(count - (credited.contains(userID) ? credited[userID] : 0), uncredited);
        if (rise <= 0) continue;
        credited[userID] += rise;
        uncredited -= rise;
        call.Db().AddToCounter(userID, Counter::Connections, rise);
    }
}

void MergeBoard(Call& call, Instance& instance) {
    const int placed = call.Int("num_pieces_placed", 0, instance.TotalPieces());
    const std::string state = call.Text("state", 1, SIZE_MAX);
    if (placed < instance.num_pieces_placed) {
        // The sender has just saved this poorer board on its device too. Ours must count as the newer one, or the
        // sender would never fetch it.
        instance.state_time = call.Db().now + 1;
        return;
    }
    // A board that takes no more than the one that it replaces is always kept, so that a host past the bound, as one
    // whose boards were saved before there was any, can still play on and finish.
    const int64_t bytes = std::ssize(state);
    if (bytes > call.Db().BoardBytes(instance.id) &&
        call.Db().BoardBytesBeside(instance) + bytes > MAX_BOARD_BYTES_OF_HOST) {
        LogRefusal("boards of a host too large", call.request.address);
        throw Refusal{"too_large"};
    }
    instance.num_pieces_placed = placed;
    instance.state_time = std::max(instance.state_time, call.Db().now);
    call.Db().SetBoardState(instance.id, state);
}

void MergeTimes(Call& call, Instance& instance) {
    const Time now = call.Db().now;
    const double elapsed = call.Decimal("time_elapsed", 0, MAX_TIME_ELAPSED);
    const Time completion = std::min<Time>(call.Int("completion_time"), now);
    instance.last_played_time = std::max(instance.last_played_time, std::min<Time>(call.Int("last_played_time"), now));
    if (instance.IsFinished()) return;

    instance.time_elapsed = std::max(instance.time_elapsed, elapsed);
    if (completion <= 0) return;
    instance.completion_time = completion;
    for (const int player : instance.players) call.Db().AddToCounter(player, Counter::Completions, 1);
}

}  // namespace

JsonObject SaveState(Call& call) {
    Instance instance = PlayedInstance(call);
    instance.num_moves_made = std::max(instance.num_moves_made, call.Int("num_moves_made", 0));
    MergeBoard(call, instance);
    MergeConnections(call, instance);
    MergeTimes(call, instance);
    call.Db().UpdateProgress(instance);
    return {};
}

JsonObject LoadState(Call& call) {
    const Instance instance = PlayedInstance(call);
    JsonObject reply{{"username_map", UsernameMap().Add(instance).ToJson(call.Db())}};
    if (instance.state_time >= std::max(call.Int("newer_than"), 1)) {
        reply.Add("puzzle_instance_info", ToJson(instance, call.Db().BoardState(instance.id)));
    }
    return reply;
}

}  // namespace server
