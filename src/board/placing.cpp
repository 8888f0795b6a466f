// What becomes of a dropped piece, and its way into the finished picture.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

// Settles a drop: the piece's group goes into its slots, joins a neighbour, or is thrown back
// down. DropPiece tries the snap first and throws only when that fails. PlacePiece takes each
// member out of play at once, while a Placement moves the group over later frames, first to a
// point above its slots and then down into them. The solved check can therefore run while pieces
// are still moving.
constexpr float PLACE_PRECISION = 0.4f;
constexpr float PIECE_SNAP_HEIGHT = 0.032f;
constexpr float DROP_SPEED = 0.3f;
constexpr double RAISE_DURATION = 0.25;
constexpr double SETTLE_DURATION = 0.15;

// The positive root of height = DROP_SPEED * t + GRAVITY * t² / 2. With a gravity of 10 and a
// height of 0.08, the square root is 1.3 and the time (1.3 - 0.3) / 10 = 0.1.
float FallTime(float height) {
    return (std::sqrt(DROP_SPEED * DROP_SPEED + 2 * Physics::GRAVITY * height) - DROP_SPEED) / Physics::GRAVITY;
}

}  // namespace

DropResult JigsawPuzzle::DropPiece(Piece* piece, glm::vec3 velocity, bool isPiece, bool attemptToConnect,
                                   int creditUserID) {
    // AttemptToSnap changes the board as soon as it succeeds, so it must come last, behind the
    // tests that rule a snap out.
    const bool connected = isPiece && attemptToConnect && IsLoose(piece) && AttemptToSnap(piece);
    if (connected) {
        ConnectedHandler(CountConnections(), creditUserID);
    } else {
        // Heights differ from device to device, so the time in the air is that of a fall from the hand.
        const glm::vec3 sideways = ClampedLength({velocity.x, velocity.y, 0}, MAX_DROPPED_PIECE_VELOCITY);
        physics.Throw(piece->body, {sideways.x, sideways.y, -DROP_SPEED}, FallTime(LiftDistance()));
        DroppedHandler(piece);
    }
    boundsAreStale = true;
    // AttemptToSnap places pieces without this check, so it is made here, after the connection has
    // been reported.
    CheckIfPuzzleSolved();
    return {connected, IsPiecePlaced(piece), GetNeighborConnections(piece)};
}

bool JigsawPuzzle::AttemptToSnap(Piece* piece) {
    if (PieceInPlace(piece)) {
        PlacePieceAndConnected(piece, true, false);
        return true;
    }
    // The piece's own slot has been tried by now, so placing still works with this switch off;
    // only joining elsewhere is barred.
    if (!outsideSnapping) return false;
    if (AttemptToConnectToNeighbors(piece)) return true;
    // The members are tried from the top left, not in the order of the group's list: a list restored from a saved
    // state, or grown through replays, may hold them in another order on another device. The first join ends it.
    PieceList members(piece->Members().begin(), piece->Members().end());
    std::ranges::sort(members, {}, [](const Piece* member) { return std::pair(member->cell.y, member->cell.x); });
    return std::ranges::any_of(members,
                               [&](Piece* member) { return member != piece && AttemptToConnectToNeighbors(member); });
}

// Height is ignored, since a held piece is above the table. If LongerSide() is 40, the two must be
// nearer than 0.4 / 40 = 0.01.
bool JigsawPuzzle::CloseEnough(glm::vec3 a, glm::vec3 b) const {
    return glm::length(glm::vec2(a - b)) * LongerSide() < PLACE_PRECISION;
}

bool JigsawPuzzle::PieceInPlace(const Piece* piece) const {
    return std::abs(SignedAngle(piece->Turn())) <= PIECE_PLACEMENT_ANGLE_SLOP &&
           CloseEnough(piece->Position(), piece->slot);
}

void JigsawPuzzle::PlacePieceAndConnected(Piece* piece, bool animate, bool checkForSolved) {
    if (!IsLoose(piece)) return;
    for (Piece* member : piece->Members()) PlacePiece(member);
    if (animate) {
        StartPlacement(piece, false);
    } else {
        for (Piece* member : piece->Members()) RestInSlot(member);
        PiecePlacedHandler(piece);
    }
    if (checkForSolved) CheckIfPuzzleSolved();
}

// Takes the piece out of play for good, without moving it yet.
void JigsawPuzzle::PlacePiece(Piece* piece) {
    // Whatever holds or moves the piece has to let go first, or it would go on acting on a placed
    // piece.
    if (IsActive(piece)) DeactivateActivePiece();
    EndReservation(piece);
    CallOffFlight(piece);
    physics.Lift(piece->body);
    selectedPieces.erase(piece);
    piece->SetParent(&scene.puzzleContainer);
    UpdateLook(piece);
}

void JigsawPuzzle::RestInSlot(Piece* piece) {
    piece->SetTurn(0);
    piece->SetPosition(piece->slot);
    physics.Fix(piece->body);
}

void JigsawPuzzle::StartPlacement(Piece* piece, bool announceAll) {
    Placement placement{piece, announceAll, piece->Position(), -SignedAngle(piece->Turn()), Clock::Game()};
    AnimatePlacement(placement);
    placements.push_back(placement);
}

// One frame of it. Returns whether there is more to come.
bool JigsawPuzzle::AnimatePlacement(Placement& placement) {
    Piece* piece = placement.piece;
    const glm::vec3 raised = piece->slot + glm::vec3(0, 0, PIECE_SNAP_HEIGHT * PIECE_THICKNESS / LongerSide());
    const double progress =
        (Clock::Game() - placement.startTime) / (placement.settling ? SETTLE_DURATION : RAISE_DURATION);

    if (progress <= 1) {
        piece->SetPosition(glm::mix(placement.start, placement.settling ? piece->slot : raised, SmoothStep(progress)));
        // The turn is shared out by frame time: with -6 to go and frames of 0.025 s, each frame
        // turns -6 * 0.1 = -0.6.
        RotatePiece(piece, placement.turn * std::min(1.0, Clock::Delta() / RAISE_DURATION), true);
        return true;
    }
    if (placement.settling) {
        for (Piece* member : piece->Members()) RestInSlot(member);
        return false;
    }
    // Frames rarely add up to the exact duration, so the remainder is wiped out here before the
    // descent starts from the raised point.
    piece->SetTurn(0);
    piece->SetPosition(raised);
    PositionConnectedPiecesRelativeToPiece(piece);
    placement = {piece, placement.announceAll, raised, 0, Clock::Game(), true};
    for (Piece* member : piece->Members()) {
        if (member == piece || placement.announceAll) PiecePlacedHandler(member);
    }
    return true;
}

void JigsawPuzzle::CompletePuzzle() {
    if (PiecesScattered() == 0) return;
    for (Piece* piece : pieces) {
        // Placing a group's members makes them fail this test later in the loop, so each group
        // gets one Placement.
        if (!IsLoose(piece)) continue;
        for (Piece* member : piece->Members()) PlacePiece(member);
        StartPlacement(piece, true);
    }
    CheckIfPuzzleSolved();
}

void JigsawPuzzle::PlaceEachPieceInPosition() {
    Log("PlaceEachPieceInPosition() called");
    for (Piece* piece : pieces) {
        if (IsPiecePlaced(piece)) piece->SetPosition(piece->slot);
    }
}

void JigsawPuzzle::CheckIfPuzzleSolved() {
    // The flag is set only once all pieces are placed, and the handler then stays silent until the
    // flag is cleared. Time is cut to whole seconds: 61.9 is reported as 61.
    if (PiecesPlaced() != PieceCount() || std::exchange(puzzleSolved, true)) return;
    PuzzleSolvedHandler(puzzleMoves, static_cast<float>(std::trunc(Clock::Real() - sessionStartTime)));
}
