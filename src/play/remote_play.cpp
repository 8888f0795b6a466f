// Doing here what the other members do. While a join runs the board is not theirs yet, so what they do to it waits, and
// is replayed in the order it came on top of the state that was handed over.
#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "play/vdk_jigsaw.h"
#include "wire/messages.h"

namespace {

constexpr double BATCH_ID_TOLERANCE = 1e-6;

int SenderOf(const Json& event) { return event["sender_user_id"].Int(); }

bool Names(const Json& event, int instanceID) { return event["puzzle_instance_id"].Decimal() == instanceID; }

// Anything but the number 0, even nothing at all.
bool IsSet(const Json& flag) { return !flag.IsNumber() || flag.Decimal() != 0; }
bool IsPresentAndSet(const Json& flag) { return flag.Exists() && IsSet(flag); }

float ReadNumber(const Json& value) {
    const double number = value.Decimal();
    return std::abs(number) <= std::numeric_limits<float>::max() ? static_cast<float>(number) : NAN;
}

glm::vec3 ReadVector(const Json& event, const char* x, const char* y, const char* z) {
    return {ReadNumber(event[x]), ReadNumber(event[y]), ReadNumber(event[z])};
}

DropResult ReadDropResult(const Json& event) {
    return {IsSet(event["connected"]),
            IsSet(event["inPlace"]),
            {IsSet(event["connUp"]), IsSet(event["connRight"]), IsSet(event["connDown"]), IsSet(event["connLeft"])}};
}

PieceList ReadPieces(const Json& event, JigsawPuzzle& board) {
    PieceList pieces;
    for (const Json& name : event["pieces"].Elements()) {
        if (Piece* piece = board.GetObjectByName(name.Text())) pieces.push_back(piece);
    }
    return pieces;
}

void LogRefusal(const char* handler, const Json& event, const char* reason) {
    Log(handler, "() for object ", event["object"].Text(), " that ", reason);
}

// The piece or the box that the event names, if it can still be moved.
Piece* FindMovable(const char* handler, const Json& event, JigsawPuzzle& board) {
    Piece* piece = board.GetObjectByName(event["object"].Text());
    if (piece && !board.IsPiecePlaced(piece)) return piece;
    LogRefusal(handler, event, piece ? "has already been placed." : "is not found.");
    return nullptr;
}

}  // namespace

bool Main::ConcernsOpenBoard(const Json& event) const {
    return SenderOf(event) != userID && puzzleInstance && !IsJoiningPuzzle() && Names(event, puzzleInstance->id);
}

// Each of the four events that change the board is applied at once, or kept for the board that is being joined. The
// sender's board had come to rest from what came before, so this one does too: a sort, a selection or a connection
// would come out otherwise where pieces are still on their way.
void Main::ApplyOrQueue(const Json& event, void (Main::*apply)(const Json&)) {
    if (ConcernsOpenBoard(event)) {
        jigsaw->LandAllFlights();
        (this->*apply)(event);
    } else if (IsJoiningPuzzle() && SenderOf(event) != userID && Names(event, attemptToJoinPuzzleInstanceID)) {
        queued_events.push_back(event);
    }
}

void Main::MoveEventReceived(const Json& event) { ApplyOrQueue(event, &Main::ApplyMove); }
void Main::MoveGroupEventReceived(const Json& event) { ApplyOrQueue(event, &Main::ApplyGroupMove); }
void Main::SortEventReceived(const Json& event) { ApplyOrQueue(event, &Main::ApplySort); }
void Main::ReservePieceEventReceived(const Json& event) { ApplyOrQueue(event, &Main::ApplyReservation); }

void Main::ApplyMove(const Json& event) {
    const glm::vec3 position = ReadVector(event, "x", "y", "z");
    const glm::vec3 velocity = ReadVector(event, "drop_dx", "drop_dy", "drop_dz");
    const float angle = ReadNumber(event["rot"]);
    if (!IsFinite(position) || !IsFinite(velocity) || !std::isfinite(angle)) return;
    Piece* piece = FindMovable("MoveEventReceived", event, *jigsaw);
    if (!piece) return;
    jigsaw->IncrementPuzzleMoves();

    const int sender = SenderOf(event);
    const bool moveSelected = IsPresentAndSet(event["move_selected"]);
    const DropResult result = ReadDropResult(event);
    Log("Move event received moveSelected: ", moveSelected ? "true" : "false", ". Position ", event["x"].Text(), ',',
        event["y"].Text(), ',', event["z"].Text());
    // The boards would part for good without an ignored member's connections.
    if (UserIsIgnored(sender) && !result.connected) return;

    if (moveSelected) {
        const auto selection = userSelectionLists.find(sender);
        if (selection == userSelectionLists.end()) return Log("No selection list found for user ", sender);
        if (selection->second.empty()) return Log("Selection list is empty for user ", sender);
        return jigsaw->DuplicateMoveSelected(selection->second, piece, position, velocity);
    }
    if (piece == jigsaw->ActivePiece()) {
        if (!result.connected) return LogRefusal("MoveEventReceived", event, "is active. Ignoring.");
        jigsaw->DeactivateActivePiece();
    }
    jigsaw->DuplicateMove(piece, position, angle, velocity, IsSet(event["is_piece"]), result, sender);
}

void Main::ApplyGroupMove(const Json& event) {
    const glm::vec3 offset = ReadVector(event, "delta_x", "delta_y", "delta_z");
    if (UserIsIgnored(SenderOf(event)) || !IsFinite(offset)) return;
    jigsaw->MoveGroupByDelta(offset, ReadPieces(event, *jigsaw));
    ShowNotification(Tr("Messages/username_moved_group", {{"username", GetUsername(SenderOf(event))}}));
}

void Main::ApplySort(const Json& event) {
    const int sender = SenderOf(event);
    const glm::vec3 position = ReadVector(event, "x", "y", "z");
    const glm::vec3 color = ReadVector(event, "r", "g", "b");
    if (UserIsIgnored(sender) || !IsFinite(position) || !IsFinite(color)) return;
    jigsaw->DisplayMarker(position);

    const auto selection = userSelectionLists.find(sender);
    const bool limited =
        IsPresentAndSet(event["sort_selected"]) && selection != userSelectionLists.end() && !selection->second.empty();
    const PieceList* pieces = limited ? &selection->second : nullptr;
    const std::string type = event["type"].Utf8();
    if (type == SortTypeName(SortType::EDGES)) jigsaw->SortEdges(pieces, false);
    if (type == SortTypeName(SortType::COLOR)) jigsaw->SortByColor(pieces, {color, 1}, false);
    if (type == SortTypeName(SortType::SECTION)) jigsaw->SortBySection(pieces, false);
    ShowNotification(Tr("Messages/username_sorted", {{"username", GetUsername(sender)}}));
}

void Main::ApplyReservation(const Json& event) {
    constexpr const char* HANDLER = "ReservePieceEventReceived";
    if (UserIsIgnored(SenderOf(event))) return;
    Piece* piece = FindMovable(HANDLER, event, *jigsaw);
    if (!piece) return;
    if (jigsaw->IsReserved(piece)) return LogRefusal(HANDLER, event, "is already reserved.");
    if (jigsaw->IsActive(piece)) return LogRefusal(HANDLER, event, "is active.");
    jigsaw->ReservePiece(piece, GetUsername(SenderOf(event)), true);
}

void Main::UserSelectionStateEventReceived(const Json& event) {
    Log("UserSelectionStateEventReceived()");
    if (SenderOf(event) == userID) return Log("UserSelectionStateEventReceived() from this client's user.");
    if (puzzleInstance && !IsJoiningPuzzle()) return ApplySelection(event);
    queued_events.push_back(event);
    Log("UserSelectionStateEventReceived() when there is no puzzle instance. Queued event.");
}

// The batches of one selection share an id and add up. The first batch of a newer selection replaces them.
void Main::ApplySelection(const Json& event) {
    if (!Names(event, puzzleInstance->id)) {
        return Log("UserSelectionStateEventReceived() for different puzzle instance.");
    }
    const int sender = SenderOf(event);
    const double batchID = event["batch_id"].Decimal();
    if (!std::isfinite(batchID)) return;

    PieceList& selection = userSelectionLists[sender];
    double& storedID = userSelectionBatchIDs.try_emplace(sender, batchID).first->second;
    if (std::abs(storedID - batchID) > BATCH_ID_TOLERANCE * std::max(std::abs(storedID), std::abs(batchID))) {
        Log("Clearing selection list of count ", selection.size(), " for user ", sender, " because stored batch ID ",
            storedID, " != event batch ID ", event["batch_id"].Text());
        selection.clear();
    }
    storedID = batchID;
    std::ranges::copy(ReadPieces(event, *jigsaw), std::back_inserter(selection));
    Log("User ", sender, " has ", selection.size(), " selected pieces in batch ", batchID);
}

void Main::ProcessQueuedEvents() {
    static const std::map<std::string_view, void (Main::*)(const Json&)> APPLY{
        {RelayedEvent::MOVE, &Main::ApplyMove},
        {RelayedEvent::MOVE_GROUP, &Main::ApplyGroupMove},
        {RelayedEvent::SORT, &Main::ApplySort},
        {RelayedEvent::RESERVE_PIECE, &Main::ApplyReservation},
        {RelayedEvent::USER_SELECTION_STATE, &Main::ApplySelection}};
    for (const Json& event : std::exchange(queued_events, {})) {
        const std::string command = event["command"].Utf8();
        Log("About to process queued event: ", command);
        const auto apply = APPLY.find(command);
        if (apply == APPLY.end()) continue;
        // A selection says which instance it is for only now.
        if (apply->second != &Main::ApplySelection && !Names(event, puzzleInstance->id)) continue;
        (this->*apply->second)(event);
        // These were done one after another, and each may join what the one before brought there.
        jigsaw->LandAllFlights();
    }
}

// What a member is asked to save holds all that reached this device before the asking, and a later attempt is handed
// a state that is newer still. Selections are kept: each replaces the one before it, and none moves anything.
void Main::DiscardQueuedBoardEvents() {
    std::erase_if(queued_events,
                  [](const Json& event) { return event["command"].Utf8() != RelayedEvent::USER_SELECTION_STATE; });
}
