// Gathering loose pieces in rings around the marker. Only the request is sent to the other players, so every device
// must work out the same layout.
#include <algorithm>
#include <cmath>

#include "board/jigsaw_puzzle.h"

namespace {

// Both are divided by the number of pieces along the board's longer side.
constexpr float SORT_SPACING = 3;
constexpr float SORT_LIFT_DISTANCE = 1.6f;

constexpr double SORT_DELAY = 0.05;
constexpr float SECTION_GAP = 1.2f;
constexpr float FULL_CIRCLE = 6.2831855f;
constexpr float POSITION_GRAIN = 0.0001f;

// From +y, turning towards -x.
glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees) {
    return centre + glm::vec2(TurnAboutZ(degrees)({0, radius, 0}));
}

// Equal positions are ordered by name. Positions that have been saved or sent differ in their last digits, so those
// do not count.
bool FliesEarlier(const Piece* a, const Piece* b) {
    const float aX = std::round(a->LocalPosition().x / POSITION_GRAIN);
    const float bX = std::round(b->LocalPosition().x / POSITION_GRAIN);
    return aX != bX ? aX > bX : a->Name() < b->Name();
}

// Which third of the picture, 0 to 2, a column or row lies in.
int Third(int index, int count) {
    const float share = static_cast<float>(index - 1) / static_cast<float>(count - 1);
    return (share >= 1.0f / 3) + (share >= 2.0f / 3);
}

}  // namespace

void JigsawPuzzle::DisplayMarker(glm::vec3 tablePoint) {
    HideMarker();
    if (IsFinite(tablePoint)) marker = std::make_unique<SortMarker>(scene.world.root, tablePoint, scene.markerLook);
}

void JigsawPuzzle::HideMarker() {
    if (!marker) return;
    marker->FadeOut();
    fadingMarkers.push_back(std::move(marker));
}

void JigsawPuzzle::SortEdgesToMarker(const PieceList* piecesToSort) {
    if (!marker) return;
    const auto isEdge = [this](const Piece* piece) {
        return piece->cell.x == 1 || piece->cell.x == size.x || piece->cell.y == 1 || piece->cell.y == size.y;
    };
    SortPiecesToPosition(PiecesToSort(piecesToSort, isEdge), marker->Anchor().Position());
}

void JigsawPuzzle::SortColorToMarker(const PieceList* piecesToSort, glm::vec4 color) {
    if (!marker) return;
    const auto showsColor = [&](const Piece* piece) { return ShowsColor(piece, color); };
    SortPiecesToPosition(PiecesToSort(piecesToSort, showsColor), marker->Anchor().Position());
}

void JigsawPuzzle::SortSectionsToMarker(const PieceList* piecesToSort) {
    if (!marker) return;
    const auto section = [&](glm::ivec2 thirds) {
        return PiecesToSort(piecesToSort, [&](const Piece* piece) {
            return glm::ivec2(Third(piece->cell.x, size.x), Third(piece->cell.y, size.y)) == thirds;
        });
    };
    const glm::vec2 centre = marker->Anchor().Position();
    const float distance = SortPiecesToPosition(section({1, 1}), centre) + SECTION_GAP;

    constexpr glm::ivec2 OUTER_SECTIONS[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    float direction = 0;
    for (const glm::ivec2 thirds : OUTER_SECTIONS) {
        SortPiecesToPosition(section(thirds), OnCircle(centre, distance, direction));
        direction += 360.0f / std::size(OUTER_SECTIONS);
    }
}

// A piece in the local player's hand is reserved on every other device, so it is left out here too.
PieceList JigsawPuzzle::PiecesToSort(const PieceList* list, const std::function<bool(const Piece*)>& belongs) const {
    PieceList chosen;
    for (Piece* piece : list ? *list : pieces) {
        if (IsLoose(piece) && !piece->group && !IsReserved(piece) && !IsActive(piece) && belongs(piece)) {
            chosen.push_back(piece);
        }
    }
    return OnePerGroup(chosen);
}

// Returns the radius that the rings take up.
float JigsawPuzzle::SortPiecesToPosition(PieceList list, glm::vec2 centre) {
    for (Piece* piece : list) LandFlightOf(piece);
    std::erase_if(list, [this](const Piece* piece) { return !IsLoose(piece) || piece->group; });
    std::ranges::sort(list, FliesEarlier);

    const float spacing = SORT_SPACING / LongerSide();
    int ring = 0;
    int place = 0;
    double delay = 0;
    for (Piece* piece : list) {
        const float radius = ring * spacing;
        const int places = std::max(1, static_cast<int>(radius * FULL_CIRCLE / spacing));
        const glm::vec2 target = OnCircle(centre, radius, place * (360.0f / places));
        const glm::vec3 offset(target - glm::vec2(piece->PivotPosition()), SORT_LIFT_DISTANCE / LongerSide());
        SendPiece(piece, {.offset = offset, .endAngle = piece->Turn(), .delay = delay, .attemptToConnect = true});
        delay += SORT_DELAY;
        if (++place == places) {
            place = 0;
            ++ring;
        }
    }
    ++puzzleMoves;
    return (ring + 1) * spacing;
}
