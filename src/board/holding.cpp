// The local player's hand: picking up, dragging, turning and dropping.
#include <algorithm>
#include <numeric>

#include "board/jigsaw_puzzle.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

constexpr size_t DRAG_HISTORY_COUNT = 3;
constexpr float CLIMB_SPEED = 0.3f;
constexpr float EDGE_PAN_MARGIN = 0.1f;  // Of the screen.

}  // namespace

Piece* JigsawPuzzle::GetPieceAtPosition(glm::vec2 screenPoint) {
    return Raycast(scene.world.camera.ScreenPointToRay(screenPoint),
                   [this](Piece* piece) { return IsInPlay(piece) && !IsReserved(piece) && !IsActive(piece); });
}

bool JigsawPuzzle::AttemptActivatePiece(glm::vec2 screenPoint) {
    // The other devices land what the player takes hold of, so it lands here too, and the hold goes to whatever then
    // lies under the pointer. Each landing ends a flight, so this comes to an end.
    Piece* chosen = nullptr;
    while ((chosen = GetPieceAtPosition(screenPoint)) && chosen->FlightLeader()) LandFlightOf(chosen);
    if (!chosen) return false;
    if (!selectedPieces.contains(chosen)) DeselectAllPieces();
    for (Piece* piece : OnePerGroup(selectedPieces.ToVector())) LandFlightOf(piece);
    // One of those landings may have placed it.
    if (!IsInPlay(chosen)) return false;

    hold = {.activePiece = chosen,
            .activeIsPiece = IsLoose(chosen),
            .activePoint = GetWorldPoint(screenPoint),
            .prevDragScreenPosition = screenPoint,
            .activateTime = Clock::Real(),
            .activateFrame = Clock::FrameCount()};
    // A selection may have been cut short in the middle of a group, and the group must still stay together.
    for (Piece* lead : selectedPieces.empty() ? PieceList{chosen} : OnePerGroup(selectedPieces.ToVector())) {
        ActivatePiece(lead);
        for (Piece* member : lead->Members()) {
            if (member != lead) ActivatePiece(member);
        }
        PositionConnectedPiecesRelativeToPiece(lead);
    }
    return true;
}

void JigsawPuzzle::ActivatePiece(Piece* piece) {
    Log("ActivatePiece() ", piece->Name());
    physics.Lift(piece->body);
    hold.carried.insert(piece);
    piece->SetPosition(piece->Position() + glm::vec3(0, 0, LiftDistance()));
    if (!rotatePieces) piece->SetTurn(0);
    ActivatePieceHandler(piece, piece == hold.activePiece);
}

void JigsawPuzzle::DragActivePiece(glm::vec2 screenPoint, bool recordDragVector) {
    if (!hold.activePiece) return;
    const float frameTime = static_cast<float>(Clock::Delta());
    const Piece& box = scene.boxObject;
    const bool againstBox =
        hold.activeIsPiece && box.IsActive() && hold.activePiece->body.WorldBounds().Intersects(box.body.WorldBounds());

    const Ray ray = scene.world.camera.ScreenPointToRay(screenPoint);
    if (const auto distance = ray.DistanceToLevel(PLACED_LEVEL)) {
        const glm::vec3 point = ray.At(*distance);
        const glm::vec3 dragVector(glm::vec2(point - hold.activePoint), againstBox ? CLIMB_SPEED * frameTime : 0);
        for (Piece* piece : hold.carried) piece->SetLocalPosition(piece->LocalPosition() + dragVector);
        hold.activePoint = point;
        if (recordDragVector && frameTime > 0) hold.prevDragVelocities.push_back(dragVector / frameTime);
        if (hold.prevDragVelocities.size() > DRAG_HISTORY_COUNT) hold.prevDragVelocities.pop_front();
    }
    PanWhileDragging(screenPoint);
    hold.prevDragScreenPosition = screenPoint;
}

// The view follows a piece that is pushed into the screen's margin, the faster the deeper it is.
void JigsawPuzzle::PanWhileDragging(glm::vec2 screenPoint) {
    const glm::vec2 share = screenPoint / scene.world.camera.screenSize;
    const glm::vec2 beyond = share - glm::clamp(share, EDGE_PAN_MARGIN, 1 - EDGE_PAN_MARGIN);
    const float depth = std::max(std::abs(beyond.x), std::abs(beyond.y)) / EDGE_PAN_MARGIN;
    view.PanTowardsEdge(screenPoint, glm::sign(beyond), std::min(1.0f, depth), deltaTime);
}

void JigsawPuzzle::DropActivePiece() {
    Piece* piece = hold.activePiece;
    if (!piece) return;
    const bool isPiece = hold.activeIsPiece;
    const glm::vec3 velocity = DropVelocity();
    const PieceList groups = OnePerGroup(hold.carried.ToVector());
    const float progressBefore = PuzzleProgress();
    if (isPiece) ++puzzleMoves;
    DeactivateActivePiece();

    if (selectedPieces.size() > 1) {
        for (Piece* lead : groups) DropPiece(lead, velocity, isPiece, false, host.LocalUserID());
        DropActivePieceHandler(piece, velocity, isPiece, {});
        return;
    }
    DropActivePieceHandler(piece, velocity, isPiece, DropPiece(piece, velocity, isPiece, true, host.LocalUserID()));
    if (PuzzleProgress() > progressBefore) ProgressHandler(progressBefore, PuzzleProgress(), PiecesPlaced());
}

glm::vec3 JigsawPuzzle::DropVelocity() const {
    const auto& velocities = hold.prevDragVelocities;
    if (velocities.empty()) return glm::vec3(0);
    const glm::vec3 sum = std::accumulate(velocities.begin(), velocities.end(), glm::vec3(0));
    return ClampedLength(sum / static_cast<float>(velocities.size()), MAX_DROPPED_PIECE_VELOCITY);
}

// The selection in its order, or else the piece under the pointer and then the rest of its group; last, anything that
// joined what was carried on the way.
void JigsawPuzzle::DeactivateActivePiece() {
    PieceList released;
    if (!selectedPieces.empty()) {
        std::ranges::copy_if(selectedPieces, std::back_inserter(released),
                             [this](Piece* piece) { return IsActive(piece); });
    } else if (hold.activePiece) {
        released.push_back(hold.activePiece);
        for (Piece* member : hold.activePiece->Members()) {
            if (member != hold.activePiece) released.push_back(member);
        }
    }
    for (Piece* piece : hold.carried) {
        if (std::ranges::find(released, piece) == released.end()) released.push_back(piece);
    }
    for (Piece* piece : released) DeactivatePiece(piece);
    hold.activePiece = nullptr;
    LetGoFromTheBottomUp(released);
}

void JigsawPuzzle::DeactivatePiece(Piece* piece) {
    DeactivatePieceHandler(piece, piece == hold.activePiece);
    hold.carried.erase(piece);
}

void JigsawPuzzle::RotatePiece(Piece* piece, float degrees, bool withGroup) {
    piece->TurnAboutPivot(degrees);
    if (withGroup) PositionConnectedPiecesRelativeToPiece(piece);
}
