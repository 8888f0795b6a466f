/*
 * Selects loose pieces by brush stroke or by a dragged box. Both ways go through
 * SelectPieceAndConnected, so a group changes as a whole, and end in SelectPiece or DeselectPiece,
 * which here are what change the set and refresh the piece's look. A stroke keeps its direction in
 * selectionMode, while a box remembers which pieces it held at its last change.
 */
#include <algorithm>
#include <glm/geometric.hpp>

#include "board/jigsaw_puzzle.h"
#include "engine/core/log.h"

namespace {

constexpr float BRUSH_RADIUS = 0.1f;  // Of the zoom distance.

}  // namespace

PieceList JigsawPuzzle::GetSelectedPiecesList() const {
    PieceList list = selectedPieces.ToVector();
    // Sorted by name, so that the result does not depend on the order in which the set holds the
    // pieces.
    std::ranges::sort(list, std::less(), &Piece::Name);
    return list;
}

void JigsawPuzzle::SelectPiece(Piece* piece) {
    if (!IsLoose(piece) || selectedPieces.contains(piece)) return;
    selectedPieces.insert(piece);
    UpdateLook(piece);
}

void JigsawPuzzle::DeselectPiece(Piece* piece) {
    if (!selectedPieces.contains(piece)) return;
    selectedPieces.erase(piece);
    UpdateLook(piece);
}

void JigsawPuzzle::SelectPieceAndConnected(Piece* piece, bool deselect) {
    const auto change = deselect ? &JigsawPuzzle::DeselectPiece : &JigsawPuzzle::SelectPiece;
    (this->*change)(piece);
    // Should the piece turn up again among its own members, the second call returns at once.
    for (Piece* member : piece->Members()) (this->*change)(member);
}

// The loop ends because each call erases the piece at the front.
void JigsawPuzzle::DeselectAllPieces() {
    while (!selectedPieces.empty()) DeselectPiece(selectedPieces.front());
}

// The first piece that a stroke touches decides whether the whole stroke selects or deselects.
bool JigsawPuzzle::AttemptSelectPiece(glm::vec2 screenPoint) {
    Piece* touched = Raycast(scene.world.camera.ScreenPointToRay(screenPoint), [](Piece*) { return true; });
    if (!touched || !IsLoose(touched) || IsReserved(touched)) return false;

    if (selectionMode == SelectionMode::NONE) {
        selectionMode = selectedPieces.contains(touched) ? SelectionMode::DESELECTING : SelectionMode::SELECTING;
    }
    const bool deselect = selectionMode == SelectionMode::DESELECTING;
    // True for a loose piece whose state is the opposite of what the stroke gives: an unselected
    // one while selecting, a selected one while deselecting.
    const auto needsChange = [&](Piece* piece) { return IsLoose(piece) && selectedPieces.contains(piece) == deselect; };
    // The touch still landed on a selectable piece, so it counts as handled although nothing
    // changes.
    if (!needsChange(touched)) return true;

    SelectPieceAndConnected(touched, deselect);
    // The brush grows with the zoom distance: at distance 2 it reaches 0.2 from the touched
    // piece's pivot.
    const float radius = BRUSH_RADIUS * view.ZoomDistance();
    for (Piece* piece : pieces) {
        if (needsChange(piece) && glm::distance(piece->PivotPosition(), touched->PivotPosition()) <= radius) {
            SelectPieceAndConnected(piece, deselect);
        }
    }
    return true;
}

void JigsawPuzzle::UpdateSelectionBox(glm::vec2 screenPoint, bool onDown) {
    const glm::vec2 point = screenPoint / host.UIScale();
    if (!boxSelection) {
        boxSelection = {SelectionBox(point)};
    } else if (!boxSelection->box.Follow(point, onDown)) {
        return;
    }
    const SelectionBox& box = boxSelection->box;
    host.ShowSelectionBox({box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y});
    SelectWithinBox();
}

void JigsawPuzzle::SelectWithinBox() {
    const std::unordered_set<Piece*> before = std::exchange(boxSelection->boxedPieces, {});
    std::unordered_set<const PieceList*> boxedGroups;
    const float uiScale = host.UIScale();
    for (Piece* piece : pieces) {
        if (!IsLoose(piece)) continue;
        const glm::vec3 seen = scene.world.camera.WorldToScreenPoint(piece->PivotPosition());
        // A point with no positive depth is not in front of the camera, though its x and y could
        // still fall inside the box.
        if (seen.z <= 0 || !boxSelection->box.Contains(glm::vec2(seen) / uiScale)) continue;

        boxSelection->boxedPieces.insert(piece);
        if (piece->group) boxedGroups.insert(piece->group.get());
        // Only a piece that has just entered is selected, so one that is deselected while inside
        // stays so.
        if (before.contains(piece)) continue;
        Log("Piece ", piece->Name(), " is within box.");
        if (!selectedPieces.contains(piece)) SelectPieceAndConnected(piece, false);
    }
    for (Piece* piece : before) {
        // A group stays selected while any loose member is in the box. A piece without a group
        // looks up null here, which is never in boxedGroups.
        const bool stillBoxed = boxSelection->boxedPieces.contains(piece) || boxedGroups.contains(piece->group.get());
        // This also deselects a piece that was selected before the box first reached it, once the
        // box has left it.
        if (!stillBoxed && selectedPieces.contains(piece)) SelectPieceAndConnected(piece, true);
    }
}

bool JigsawPuzzle::HideSelectionBox() {
    if (!boxSelection) return false;
    boxSelection.reset();
    host.HideSelectionBox();
    PiecesSelectedHandler();
    return true;
}
