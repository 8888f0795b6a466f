// Groups: joining pieces to their neighbours, and keeping what is joined rigid.
#include <algorithm>
#include <cmath>

#include "board/jigsaw_puzzle.h"
#include "engine/core/log.h"

namespace {

constexpr glm::ivec2 UP{0, -1};
constexpr glm::ivec2 RIGHT{1, 0};
constexpr glm::ivec2 DOWN{0, 1};
constexpr glm::ivec2 LEFT{-1, 0};

// The pointer to member lets one loop read or write whichever flag belongs to the step.
struct Direction {
    const char* name;
    glm::ivec2 step;
    bool Connections::* flag;
};

constexpr Direction DIRECTIONS[] = {{"up", UP, &Connections::up},
                                    {"right", RIGHT, &Connections::right},
                                    {"down", DOWN, &Connections::down},
                                    {"left", LEFT, &Connections::left}};

}  // namespace

int JigsawPuzzle::CountConnections() const {
    int count = 0;
    for (const Piece* piece : pieces) {
        // Looking right and down only counts each pair once. A solved board of 5 columns and 4
        // rows has 16 + 15 = 31 connections.
        for (const glm::ivec2 step : {RIGHT, DOWN}) {
            const Piece* neighbor = PieceAt(piece->cell + step);
            // Two placed neighbours count as connected even if they were never joined into a
            // group.
            if (neighbor) count += IsPiecePlaced(piece) ? IsPiecePlaced(neighbor) : piece->IsJoinedTo(neighbor);
        }
    }
    return count;
}

Connections JigsawPuzzle::GetNeighborConnections(const Piece* piece) const {
    Connections connections;
    for (const Direction& direction : DIRECTIONS) {
        connections.*direction.flag = piece->IsJoinedTo(PieceAt(piece->cell + direction.step));
    }
    return connections;
}

bool JigsawPuzzle::PositionedToConnect(const Piece* piece, const Piece* neighbor) const {
    // Where the neighbour should be, seen from the piece: the distance between their slots, turned
    // as the neighbour is turned.
    const glm::vec3 expected = TurnAboutZ(neighbor->Turn())(neighbor->slot - piece->slot);
    return CloseEnough(neighbor->Position() - piece->Position(), expected) &&
           std::abs(SignedAngle(neighbor->Turn() - piece->Turn())) <= PIECE_PLACEMENT_ANGLE_SLOP;
}

bool JigsawPuzzle::AttemptToConnectToNeighbors(Piece* piece) {
    // The fitting neighbours are collected before anything joins or moves, so that each is judged
    // by the piece's original position.
    PieceList fitting;
    for (const glm::ivec2 step : {LEFT, RIGHT, UP, DOWN}) {
        Piece* neighbor = PieceAt(piece->cell + step);
        // Where a flying piece is just now differs from device to device.
        if (neighbor && IsLoose(neighbor) && !piece->IsJoinedTo(neighbor) && PositionedToConnect(piece, neighbor) &&
            !neighbor->IsAirborne()) {
            fitting.push_back(neighbor);
        }
    }
    if (fitting.empty()) return false;

    for (Piece* neighbor : fitting) piece->Absorb(*neighbor);
    // The first fitting neighbour, in the order left, right, up, down, stays where it is. The
    // piece is aligned to it, and then the whole group to the piece, which needs the joins to be
    // done already.
    PositionPieceRelativeToPiece(fitting.front(), piece);
    PositionConnectedPiecesRelativeToPiece(piece);
    UniteAfterJoin(piece);
    SnappedOutsideHandler(piece);
    return true;
}

// From now on the members share one fate, whatever each was doing before.
void JigsawPuzzle::UniteAfterJoin(Piece* piece) {
    // Asked before the loop, which itself changes what is carried. One member in hand is enough to
    // put the whole group there.
    const bool inHand = std::ranges::any_of(piece->Members(), [this](Piece* member) { return IsActive(member); });
    for (Piece* member : piece->Members()) {
        // A flight left running would pull its member out of the rigid group.
        CallOffFlight(member);
        if (inHand) hold.carried.insert(member);
    }
    if (const std::vector<Body*> bodies = FreeBodiesOf(piece); !bodies.empty()) {
        physics.Join(bodies);
    } else {
        for (Piece* member : piece->Members()) physics.Lift(member->body);
    }
}

void JigsawPuzzle::EnforceAdjacentConnections(Piece* piece, Connections wanted, int creditUserID) {
    // Pieces outlive their board, so one that the current board does not have in this cell is
    // ignored.
    if (PieceAt(piece->cell) != piece) return;
    const Connections current = GetNeighborConnections(piece);
    bool repaired = false;
    for (const auto& [name, step, flag] : DIRECTIONS) {
        Piece* neighbor = PieceAt(piece->cell + step);
        // Only missing connections are made; one that exists but is not wanted stays.
        if (neighbor && wanted.*flag && !(current.*flag)) repaired |= RepairConnection(piece, neighbor, name);
    }
    // Reported once with the new total, however many sides were repaired.
    if (repaired) ConnectedHandler(CountConnections(), creditUserID);
}

bool JigsawPuzzle::RepairConnection(Piece* piece, Piece* neighbor, const char* direction) {
    // Must come first: landing can change whether the neighbour is placed, and joining passes over
    // airborne neighbours.
    LandFlightOf(neighbor);
    if (IsPiecePlaced(piece) && IsPiecePlaced(neighbor)) return false;
    Log("EnforceAdjacentConnections() piece ", piece->Name(), " should be connected in ", direction, " direction to ",
        IsPiecePlaced(neighbor) ? "placed" : "non-placed", " piece ", neighbor->Name(), " but wasn't.");

    if (IsPiecePlaced(piece) || IsPiecePlaced(neighbor)) {
        // A placed piece does not move, so the loose one goes to its place and takes its group
        // along.
        PlacePieceAndConnected(IsLoose(piece) ? piece : neighbor, true, true);
    } else {
        // The neighbour's group is brought to the exact offset first, which puts it within the
        // tolerance that the joining then checks.
        PositionPieceRelativeToPiece(piece, neighbor);
        PositionConnectedPiecesRelativeToPiece(neighbor);
        AttemptToConnectToNeighbors(piece);
    }
    return true;
}

void JigsawPuzzle::PositionPieceRelativeToPiece(const Piece* staticPiece, Piece* pieceToMove) {
    // Slots that differ by one unit along x lie one unit apart along y once the static piece has
    // made a quarter turn.
    const glm::vec3 offset = TurnAboutZ(staticPiece->Turn())(pieceToMove->slot - staticPiece->slot);
    pieceToMove->SetLocalPosition(staticPiece->LocalPosition() + offset);
    pieceToMove->SetLocalRotation(staticPiece->LocalRotation());
}

void JigsawPuzzle::PositionConnectedPiecesRelativeToPiece(const Piece* piece) {
    for (Piece* member : piece->Members()) {
        // Each member is set from the same reference instead of from its neighbour, so rounding
        // errors do not add up across a group.
        if (member != piece) PositionPieceRelativeToPiece(piece, member);
    }
}
