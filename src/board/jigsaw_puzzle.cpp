/*
 * Drives the board frame by frame and answers what the other parts keep asking: which piece has a
 * name or lies under a ray, whether it is in play, and whether physics may have it. Each update
 * moves physics first, then placements and flights, and then reads input, so the player acts on
 * what has already moved. Groups go back to physics through LetGo, which requires every member to
 * be free.
 */
#include "board/jigsaw_puzzle.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace {

constexpr float PIECE_LIFT_DISTANCE = 0.064f;
constexpr float FRAME_TIME_SMOOTHING = 0.05f;

}  // namespace

JigsawPuzzle::JigsawPuzzle(BoardHost& host) : host(host) { view.Reset(0); }

void JigsawPuzzle::OnStart() {
    LoadGraphicsQuality();
    OnEnable();
}

void JigsawPuzzle::OnEnable() {
    // OnStart calls this too, and the check keeps a second loop from starting beside the first.
    if (!hygiene.IsRunning()) hygiene = StartTask(PeriodicUpdate());
}

void JigsawPuzzle::Update() {
    view.MatchScreen();
    scene.sampleImage.SetActive(showImage);

    physics.Advance(Clock::Delta());
    // The list is emptied before the loop, so a placement added while another is animated lands in
    // the new list and is not lost.
    for (Placement& placement : std::exchange(placements, {})) {
        if (AnimatePlacement(placement)) placements.push_back(placement);
    }
    // Works on a copy, because a flight that lands is erased from the set.
    for (Piece* piece : flyingPieces.ToVector()) AdvanceFlight(piece);
    std::erase_if(fadingMarkers, std::mem_fn(&SortMarker::IsGone));

    input.Update();
    // Once a frame is enough, however many pieces were dropped in it.
    if (boundsAreStale) UpdateBounds();

    // Moves a twentieth of the way to the latest frame time: from 0.025, a frame of 0.045 gives
    // 0.026.
    deltaTime += (static_cast<float>(Clock::Delta()) - deltaTime) * FRAME_TIME_SMOOTHING;
    UpdateQuality();
    ExpireReservation();
}

Piece* JigsawPuzzle::PieceAt(glm::ivec2 cell) const {
    if (cell.x < 1 || cell.x > size.x || cell.y < 1 || cell.y > size.y || pieces.empty()) return nullptr;
    // Cells count from 1: in a board 4 wide, cell (2, 3) is index 2 * 4 + 2 - 1 = 9.
    return pieces[(cell.y - 1) * size.x + cell.x - 1];
}

Piece* JigsawPuzzle::GetObjectByName(const QString& name) {
    return name == scene.boxObject.Name() ? &scene.boxObject : FindPiece(name);
}

Piece* JigsawPuzzle::FindPiece(const QString& name) const {
    Piece* piece = pool.byName.value(name);
    return piece && piece->Parent() != &scene.pieceCache ? piece : nullptr;
}

bool JigsawPuzzle::IsAtRest() const { return physics.IsAtRest() && flyingPieces.empty() && placements.empty(); }

void JigsawPuzzle::UpdateBounds() {
    Bounds contents;
    for (const Piece* piece : pieces) contents.Include(piece->LocalPosition());
    view.SetLimitsAround(contents);
    boundsAreStale = false;
}

bool JigsawPuzzle::IsInPlay(const Piece* piece) const {
    return piece && (IsLoose(piece) || (piece == &scene.boxObject && piece->IsActive()));
}

// Shrinks as the board gets finer: with 8 pieces on the longer side it is 0.008 of
// PIECE_THICKNESS.
float JigsawPuzzle::LiftDistance() const { return PIECE_LIFT_DISTANCE * PIECE_THICKNESS / LongerSide(); }

// The nearest piece, or the box, among those that `accepts`. What flies is out of reach.
Piece* JigsawPuzzle::Raycast(const Ray& ray, const std::function<bool(Piece*)>& accepts) {
    Piece* nearest = nullptr;
    float nearestDistance = 0;
    const auto consider = [&](Piece* piece) {
        const auto distance = piece->body.Raycast(ray);
        // On equal distances the first one considered stays, so the box wins only when it is
        // strictly nearer.
        if (!distance || (nearest && *distance >= nearestDistance) || !accepts(piece) || piece->IsAirborne()) return;
        nearest = piece;
        nearestDistance = *distance;
    };
    std::ranges::for_each(pieces, consider);
    if (scene.boxObject.IsActive()) consider(&scene.boxObject);
    return nearest;
}

// The bodies of the piece's group; none while something other than gravity has a hold on any member.
std::vector<Body*> JigsawPuzzle::FreeBodiesOf(const Piece* piece) const {
    if (piece->IsAirborne()) return {};
    std::vector<Body*> bodies;
    for (Piece* member : piece->Members()) {
        // One member that is held, reserved or not in play keeps the whole group from physics.
        if (!IsInPlay(member) || IsActive(member) || IsReserved(member)) return {};
        bodies.push_back(&member->body);
    }
    return bodies;
}

// Leaves the piece's group to the physics, on top of everything else.
void JigsawPuzzle::LetGo(Piece* piece) {
    const std::vector<Body*> bodies = FreeBodiesOf(piece);
    if (!bodies.empty()) physics.Release(bodies);
}

void JigsawPuzzle::LetGoFromTheBottomUp(const PieceList& list) {
    PieceList leads = OnePerGroup(list);
    // Each group let go lands on top of the earlier ones, so the lowest goes first to keep the
    // stacking. Row and then column settle equal heights, whatever the order of the list.
    std::ranges::sort(leads, {}, [](const Piece* piece) {
        return std::tuple(piece->LocalPosition().z, piece->cell.y, piece->cell.x);
    });
    for (Piece* piece : leads) LetGo(piece);
}
