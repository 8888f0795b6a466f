/*
 * Chooses a piece's mesh, material and lift from the flat or solid mode and from whether it is
 * placed or selected. UpdateLook reads these afresh, so it has to run again after a change to one
 * of them.
 */
#include "board/jigsaw_puzzle.h"
#include "board/piece_shapes.h"

namespace {

// In mesh units. A flat piece has no thickness to keep it clear of what it lies on.
constexpr float FLAT_LOOSE_LIFT = 0.0002f;
constexpr float FLAT_PLACED_LIFT = 0.0008f;

}  // namespace

void JigsawPuzzle::SetUseSimplePieces(bool flat) {
    // Stores the mode before UpdateLook reads it, and returns early if it was already set.
    if (std::exchange(useSimplePieces, flat) == flat) return;
    for (Piece* piece : pieces) UpdateLook(piece);
}

void JigsawPuzzle::UpdateLook(Piece* piece) {
    const bool selected = selectedPieces.contains(piece);
    Visual look{.pictureRect = PictureRect(piece->cell, size), .atlasRect = AtlasRect(piece->shape)};
    if (!useSimplePieces) {
        look.mesh = PieceMesh(piece->shape);
        look.material = selected ? scene.pieceSelectedMaterial : scene.pieceMaterial;
    } else if (IsPiecePlaced(piece)) {
        look.mesh = FlatPieceMesh(piece->shape);
        // Selection makes no difference to a placed flat piece.
        look.material = scene.simplePiecePlacedMaterial;
        look.lift = FLAT_PLACED_LIFT;
    } else {
        look.mesh = FlatPieceMesh(piece->shape);
        look.material = selected ? scene.simplePieceSelectedMaterial : scene.simplePieceMaterial;
        look.lift = FLAT_LOOSE_LIFT;
    }
    piece->SetVisual(std::move(look));
}
