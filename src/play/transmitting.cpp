// Telling the other members what the local player does. Nothing is queued or sent again: whoever comes later is handed
// the whole board.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "net/relay.h"
#include "play/vdk_jigsaw.h"

namespace {

// So that no command grows with the size of the puzzle.
constexpr size_t MAX_PIECES_PER_EVENT = 100;

// Puts the open puzzle's id ahead of the command's own fields. It dereferences puzzleInstance, so
// callers must first check that a puzzle is open.
std::string PuzzleEvent(std::string_view command, const JsonObject& fields, Closing closing = Closing::TrailingComma) {
    const JsonObject instance{{"puzzle_instance_id", Main::instance->puzzleInstance->id}};
    return Relay::Event(command, JsonObject(instance).Append(fields), closing);
}

// Passes on the size that the relay returns, which MoveGroupHandler logs.
size_t ToFellowMembers(const std::string& event) {
    return Relay::ToGame(Main::instance->puzzleInstance->id, event, Relay::Audience::OthersIfMember);
}

// Pairs keys with components by position, so colours go through it as well as points: {"r", "g",
// "b"} takes x, y and z in that order.
JsonObject Decimals(std::array<std::string_view, 3> keys, glm::vec3 values) {
    JsonObject fields;
    for (int i = 0; i < values.length(); ++i) fields.Add(keys[i], Relay::Decimal(values[i]));
    return fields;
}

// One event for each batch of names. Their form has a blank before the list, and no comma after it.
std::vector<std::string> BatchedEvents(std::string_view command, const JsonObject& fields, const PieceList& pieces) {
    std::vector<std::string> events;
    // 250 pieces make events of 100, 100 and 50 names. An empty list makes no event at all.
    for (size_t start = 0; start < pieces.size(); start += MAX_PIECES_PER_EVENT) {
        JsonArray names;
        for (size_t i = start; i < std::min(start + MAX_PIECES_PER_EVENT, pieces.size()); ++i) {
            names.Add(pieces[i]->Name());
        }
        const JsonValue list = JsonValue::Raw(' ' + names.Text(Closing::TrailingComma));
        // The shared fields are copied for each batch, so that one event's list of pieces does not
        // end up in the next.
        events.push_back(PuzzleEvent(command, JsonObject(fields).Add("pieces", list), Closing::Plain));
    }
    return events;
}

}  // namespace

// The puzzle is tested first because MemberCount and the senders below have no use without one. A
// true result is what lets the handlers call PuzzleEvent.
bool Main::IsPlayingWithOthers() const {
    return puzzleInstance && Network::instance->socketReady && MemberCount() >= 2;
}

void Main::ActivatePieceHandler(const Piece* piece, bool mainActivePiece) {
    // Pieces that move along with the main one are not announced here.
    if (!mainActivePiece || !IsPlayingWithOthers()) return;
    ToFellowMembers(PuzzleEvent(RelayedEvent::RESERVE_PIECE, {{"object", piece->Name()}}));
}

// Sends the resting place, turn and velocity together with the outcome worked out locally.
// move_selected is set from two selected pieces upward; a single one counts as an ordinary move.
void Main::DropActivePieceHandler(const Piece* piece, glm::vec3 dropVelocity, bool isPiece, const DropResult& result) {
    if (!IsPlayingWithOthers()) return;
    JsonObject fields{{"object", piece->Name()}};
    fields.Append(Decimals({"x", "y", "z"}, piece->Position()))
        .Add("rot", Relay::Decimal(piece->Turn()))
        .Append(Decimals({"drop_dx", "drop_dy", "drop_dz"}, dropVelocity))
        .Add("is_piece", Relay::Flag(isPiece))
        .Add("connected", Relay::Flag(result.connected))
        .Add("inPlace", Relay::Flag(result.inPlace))
        .Add("connUp", Relay::Flag(result.connections.up))
        .Add("connRight", Relay::Flag(result.connections.right))
        .Add("connDown", Relay::Flag(result.connections.down))
        .Add("connLeft", Relay::Flag(result.connections.left))
        .Add("move_selected", Relay::Flag(jigsaw->SelectedPieces().size() > 1));
    ToFellowMembers(PuzzleEvent(RelayedEvent::MOVE, fields));
}

// Sends the sort's inputs, not the resulting positions. sort_selected tells whether a selection
// was present when the sort was made.
void Main::SortHandler(glm::vec3 markerPosition, SortType type, glm::vec3 color) {
    if (!IsPlayingWithOthers()) return;
    JsonObject fields{{"type", SortTypeName(type)}, {"sort_selected", Relay::Flag(!jigsaw->SelectedPieces().empty())}};
    fields.Append(Decimals({"x", "y", "z"}, markerPosition)).Append(Decimals({"r", "g", "b"}, color));
    ToFellowMembers(PuzzleEvent(RelayedEvent::SORT, fields));
}

void Main::MoveGroupHandler(glm::vec3 offset, const PieceList& pieces) {
    if (!IsPlayingWithOthers()) return;
    // A group moves in the plane of the table: z goes out as 0 whatever the offset holds.
    const JsonObject delta = Decimals({"delta_x", "delta_y", "delta_z"}, {offset.x, offset.y, 0});
    for (const std::string& event : BatchedEvents(RelayedEvent::MOVE_GROUP, delta, pieces)) {
        // The event is sent while the arguments of this log call are worked out, so removing the
        // line would stop the sending. The count is that of the whole group, not of the batch.
        Log("move_group: ", pieces.size(), " pieces, length: ", ToFellowMembers(event));
    }
}

// A positive id addresses one user and needs just an open puzzle; any other value addresses the
// fellow members and needs company as well.
void Main::TransmitSelectedPieces(int recipientID) {
    Log("TransmitSelectedPieces(", recipientID, ")");
    const bool toOne = recipientID > 0;
    if (toOne ? !puzzleInstance : !IsPlayingWithOthers()) return;
    // The clock is read once, before the loop, so all batches of one selection carry the same
    // batch_id.
    const JsonObject batch{{"batch_id", Relay::Decimal(Clock::Real())}};
    for (const auto& event :
         BatchedEvents(RelayedEvent::USER_SELECTION_STATE, batch, jigsaw->GetSelectedPiecesList())) {
        toOne ? Relay::ToUser(recipientID, event) : ToFellowMembers(event);
    }
}
