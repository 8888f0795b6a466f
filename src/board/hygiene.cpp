// Every few seconds, whatever has got lost is brought back within the players' reach.
#include <QRandomGenerator>
#include <cmath>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"
#include "engine/core/log.h"

namespace {

constexpr double HYGIENE_INTERVAL = 5;
constexpr float PIECE_LEVEL_SLOP = 0.0001f;
constexpr float LOWEST_OBJECT_LEVEL = -0.1f;
constexpr float STRAY_MARGIN = 3;
constexpr float RETURN_SPEED = 2.8f;
constexpr double RETURN_STEEPNESS = 16;

}  // namespace

// The wait comes first, so the first check is made five seconds after the start. Recovery runs
// before the throws, which then work from a repaired position.
Task JigsawPuzzle::PeriodicUpdate() {
    while (true) {
        co_await Seconds(HYGIENE_INTERVAL);
        PieceList all = pieces;
        if (scene.boxObject.IsActive()) all.insert(all.begin(), &scene.boxObject);
        for (Piece* piece : all) RecoverIfLost(piece);
        for (Piece* piece : OnePerGroup(all)) ReturnIfOutOfBound(piece);
    }
}

// putBack carries the group along and then calls LetGo, which does nothing while a member is held,
// reserved or in flight.
void JigsawPuzzle::RecoverIfLost(Piece* piece) {
    const auto putBack = [&](glm::vec2 place, float level) {
        piece->SetPosition({place, level});
        PositionConnectedPiecesRelativeToPiece(piece);
        LetGo(piece);
    };
    const bool isBox = piece == &scene.boxObject;
    if (const glm::vec3 lost = piece->LocalPosition(); !IsFinite(lost)) {
        Log(isBox ? "Object " : "Piece ", piece->Name(),
            " being placed back on table due to invalid position: ", lost.x, ',', lost.y, ',', lost.z);
        // A coordinate that is still finite is kept: (NaN, 2, 1) goes to x 0, y 2.
        putBack({std::isfinite(lost.x) ? lost.x : 0, std::isfinite(lost.y) ? lost.y : 0}, RECOVERY_LEVEL);
    }

    const glm::vec3 pivot = piece->PivotPosition();
    // Comparing with the maximum alone relies on the mat being centred on the origin.
    const bool onMat = std::abs(pivot.x) <= matBody.bounds.max.x && std::abs(pivot.y) <= matBody.bounds.max.y;
    const float lowest = (onMat ? PLACED_LEVEL : TABLE_LEVEL) - PIECE_LEVEL_SLOP;
    if (isBox && pivot.z < LOWEST_OBJECT_LEVEL) {
        Log("Object ", piece->Name(), " being moved up from z: ", pivot.z);
        putBack(piece->Position(), RECOVERY_LEVEL);
    } else if (IsLoose(piece) && pivot.z < lowest) {
        Log("Piece ", piece->Name(), " being moved up from pivot z: ", pivot.z);
        putBack(piece->Position(), RECOVERY_LEVEL);
    } else if (IsPiecePlaced(piece) && pivot.z < PLACED_LEVEL - PIECE_LEVEL_SLOP) {
        Log("Placed piece ", piece->Name(), " being moved up from pivot z: ", pivot.z);
        // A placed piece is not in play, so LetGo passes it over and it stays at this level.
        putBack(piece->Position(), PLACED_LEVEL);
    }
}

void JigsawPuzzle::ReturnIfOutOfBound(Piece* piece) {
    const glm::vec3 position = piece->Position();
    const glm::vec3 outside = glm::abs(position - glm::clamp(position, view.Limits().min, view.Limits().max));
    // Height does not count. With a limit of 4, x = 6 is 2 outside and stays, while x = 8 is 4
    // outside and is thrown.
    if (!IsInPlay(piece) || std::max(outside.x, outside.y) <= STRAY_MARGIN) return;

    const double steepness = RETURN_STEEPNESS * (1 + QRandomGenerator::global()->generateDouble());
    // Aims at the origin, flatter from farther out. From 12 units away at steepness 16 the vector
    // is 20 long, so the speed splits into 1.68 inwards and 2.24 upwards.
    const glm::vec3 velocity = RETURN_SPEED * glm::normalize(glm::vec3(-position.x, -position.y, steepness));
    physics.Throw(piece->body, velocity, 2 * velocity.z / Physics::GRAVITY);
    Log("Returning piece ", piece->Name());
}
