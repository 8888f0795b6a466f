// Showing here what other players do.
#include <cmath>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

// Replays other players' reservations, drops and group moves on this board. Each move first lands
// a flight still under way, so that offsets are measured from where the piece really ends up, and
// then sends the piece off with SendPiece. The sender's result travels along, and
// FinishReplayedDrop makes this board agree with it.
constexpr double RESERVE_TIMEOUT = 10;
constexpr float GROUP_MOVE_SPEED = 2.5f;
constexpr double GROUP_MOVE_DELAY = 0.025;

}  // namespace

void JigsawPuzzle::ReservePiece(Piece* piece, const QString& holderName, bool withGroup) {
    if (!IsInPlay(piece) || IsReserved(piece)) return;
    LandFlightOf(piece);
    // Landing the flight can place the piece or change its state, so what was tested above has to
    // be tested again.
    if (!IsInPlay(piece) || IsActive(piece)) return;

    const auto reserve = [this](Piece* member) {
        // The lead is reserved before its group, then met again among the members; without this
        // test it would be lifted twice.
        if (IsReserved(member)) return;
        reservedPieces.insert(member);
        member->reserveTime = Clock::Real();
        physics.Lift(member->body);
        member->SetPosition(member->Position() + glm::vec3(0, 0, LiftDistance()));
        if (!rotatePieces) member->SetTurn(0);
    };
    reserve(piece);
    if (!withGroup) return;
    for (Piece* member : piece->Members()) reserve(member);
    if (host.MemberCount() >= 2) host.ShowNameTag(piece, holderName);
}

void JigsawPuzzle::UnreservePiece(Piece* piece, bool withGroup) {
    if (!IsReserved(piece)) return;
    for (Piece* member : piece->Members()) {
        if (withGroup || member == piece) EndReservation(member);
    }
    LetGo(piece);
}

void JigsawPuzzle::EndReservation(Piece* piece) {
    if (!IsReserved(piece)) return;
    reservedPieces.erase(piece);
    host.FadeNameTag(piece);
}

void JigsawPuzzle::ExpireReservation() {
    if (reservedPieces.empty()) return;
    // The front is taken as the oldest, which holds as long as reservations are kept in the order
    // they were made. At most one group is released per call.
    Piece* oldest = reservedPieces.front();
    if (Clock::Real() - oldest->reserveTime >= RESERVE_TIMEOUT) UnreservePiece(oldest, true);
}

void JigsawPuzzle::DuplicateMove(Piece* piece, glm::vec3 position, float angle, glm::vec3 dropVelocity, bool isPiece,
                                 DropResult result, int creditUserID) {
    // A value that is not finite would spread through the offset into the piece's position.
    if (!IsInPlay(piece) || !IsFinite(position) || !IsFinite(dropVelocity) || !std::isfinite(angle)) return;
    LandFlightOf(piece);
    UnreservePiece(piece, true);
    isPiece = isPiece && piece != &scene.boxObject;
    // For a drop that ended in place, the connections are made before the flight, so the group is
    // whole when it sets off.
    if (isPiece && result.inPlace) EnforceAdjacentConnections(piece, result.connections, NO_USER);
    // When two players hold the same group, the one who connects it wins.
    if (IsActive(piece) && result.connected) DeactivateActivePiece();

    SendPiece(piece, {.offset = position - piece->Position(),
                      .endAngle = NormalizedAngle(angle),
                      .dropVelocity = dropVelocity,
                      .isPiece = isPiece,
                      .attemptToConnect = result.connected,
                      .creditUserID = creditUserID,
                      .reported = isPiece ? std::optional(result) : std::nullopt});
}

// Makes up for whatever the drop did on the sender's device and did not do here.
void JigsawPuzzle::FinishReplayedDrop(Piece* piece, DropResult result, int creditUserID) {
    if (!result.inPlace) {
        EnforceAdjacentConnections(piece, result.connections, creditUserID);
    } else if (!IsPiecePlaced(piece)) {
        PlacePieceAndConnected(piece, true, true);
        ConnectedHandler(CountConnections(), creditUserID);
        Log("DuplicateMove() piece ", piece->Name(), " should be placed but wasn't.");
    }
}

void JigsawPuzzle::DuplicateMoveSelected(const PieceList& selection, Piece* heldPiece, glm::vec3 position,
                                         glm::vec3 dropVelocity) {
    if (!IsInPlay(heldPiece) || !IsFinite(position)) return;
    LandFlightOf(heldPiece);
    for (Piece* piece : GroupsToFly(selection)) LandFlightOf(piece);
    const glm::vec3 offset = position - heldPiece->Position();
    UnreservePiece(heldPiece, true);
    // The groups are worked out anew, since the landings above may have joined or placed some. All
    // share the lead's offset and so keep their formation: a lead going from x = 1 to x = 3 moves
    // each by 2.
    for (Piece* piece : GroupsToFly(selection)) {
        SendPiece(piece, {.offset = offset, .endAngle = piece->Turn(), .dropVelocity = dropVelocity});
    }
}

void JigsawPuzzle::MoveGroupByDelta(glm::vec3 offset, const PieceList& piecesToMove) {
    if (piecesToMove.empty() || !IsFinite(offset)) return;
    for (Piece* piece : GroupsToFly(piecesToMove)) LandFlightOf(piece);
    double delay = 0;
    for (Piece* piece : GroupsToFly(piecesToMove)) {
        SendPiece(piece, {.offset = offset,
                          .endAngle = piece->Turn(),
                          .speed = GROUP_MOVE_SPEED,
                          .delay = delay,
                          .attemptToConnect = true});
        // Groups set off one after another: the third starts after 0.05 s.
        delay += GROUP_MOVE_DELAY;
    }
    ++puzzleMoves;
}

PieceList JigsawPuzzle::GroupsToFly(const PieceList& list) const {
    PieceList leads = OnePerGroup(list);
    // Leaves out groups that are out of play or in this player's hand, so a replayed move does not
    // pull a piece away.
    std::erase_if(leads, [this](Piece* piece) { return !IsInPlay(piece) || IsActive(piece); });
    return leads;
}
