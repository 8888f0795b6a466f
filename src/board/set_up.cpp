/*
 * Starts a puzzle: ends what was going on, lays out the pieces, fits the scene and the view to
 * them, and then fills the physics. Pieces come from a pool and are reused by name from one puzzle
 * to the next. Positions follow from size, scale and instanceID, so these must be set before any
 * piece is placed or any extent measured.
 */
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "board/jigsaw_puzzle.h"
#include "board/piece_names.h"
#include "board/piece_shapes.h"
#include "engine/core/clock.h"
#include "engine/core/frame.h"

namespace {

constexpr float FINEST_PIECE_COUNT = 2000;
constexpr float SPACING = 0.01f;       // Of a cell.
constexpr float SLOT_DEPTH = 0.0012f;  // Beneath the board's top.
constexpr glm::vec3 PIVOT{-0.01f, -0.01f, 0};

// From mesh units to the board's, for a board of one cell.
constexpr float MESH_SCALE = 11.45f / 0.2f * (1 - SPACING);
constexpr float MESH_HEIGHT_SCALE = 150 * (1 - SPACING) * PIECE_THICKNESS;

constexpr glm::vec3 BOX_START{0.8f, 0.77f, 0.125f};

}  // namespace

void JigsawPuzzle::Initialize() {
    // Built now, so that the first puzzle does not wait for it.
    ScatterTable();
}

void JigsawPuzzle::InitializePuzzle(const QImage& newImage, glm::ivec2 newSize, glm::vec3 newScale, int newInstanceID) {
    Frame::targetRate = graphicsMaxFramerate;
    // Play ends while the old pieces are still on the board, before SetPieces retires them.
    EndAllPlay();
    image = newImage;
    instanceID = newInstanceID;
    scene.SetPicture(image);
    ResetQuality();
    // There are no shapes for a single row or column, so such a size leaves the pieces as they are.
    if (newSize.x > 1 && newSize.y > 1) {
        size = newSize;
        scale = newScale;
        SetPieces();
    }
    // A size with a zero stops here, before the divisions by size below and before the session is
    // started. A size with a one goes on with the pieces of the last board.
    if (newSize.x == 0 || newSize.y == 0) return;

    if (scatterPieces) {
        for (Piece* piece : pieces) MoveToDefaultPlace(piece);
    }
    // 500 pieces give 0.25; from 2000 on the value stays at 1.
    const float fineness = std::min(1.0f, PieceCount() / FINEST_PIECE_COUNT);
    scene.FitToBoard(scale, fineness);
    scene.world.lighting.reliefHeight = PieceScale().z * PIECE_MESH_HEIGHT;
    view.Reset(fineness);
    // ScatteredExtent reads the box's scale, which FitToBoard has just set, so it has to come
    // after that call.
    view.SetWidestExtent(ScatteredExtent());
    ResetPhysics();
    UpdateBounds();

    sessionStartTime = Clock::Real();
    puzzleMoves = 0;
    puzzleSolved = samplingColor = selectingPieces = false;
    PuzzleStartHandler();
    puzzle_initialized = true;
}

void JigsawPuzzle::ShowBox(bool shown) {
    Piece& box = scene.boxObject;
    physics.Lift(box.body);
    box.SetActive(shown);
    // Relative to objectsContainer at (0.75, -0.2, 0), so the box starts at (1.55, 0.57, 0.125) in
    // the world.
    box.SetLocalPosition(BOX_START);
    box.SetTurn(0);
    LetGo(&box);
}

void JigsawPuzzle::CleanUpPuzzle() {
    image = {};
    scene.SetPicture(image);
}

glm::vec3 JigsawPuzzle::PiecePosition(glm::ivec2 cell) const {
    // Cells count from 1 here. With 4 columns, the first gives 0.005 / 4 = 0.00125, so x is
    // 0.49875 of the board's width; x and y fall as the cell's numbers rise.
    const glm::vec2 fromTopLeft = (glm::vec2(cell - 1) + SPACING / 2) / glm::vec2(size);
    return {PUZZLE_WORLD_SCALE * (0.5f - fromTopLeft) * glm::vec2(scale),
            PUZZLE_WORLD_SCALE * scale.z / 2 - SLOT_DEPTH};
}

// Unlike PiecePosition, this takes a cell counted from 0, so callers pass the piece's cell less 1.
ScatterSpot JigsawPuzzle::DetermineScatterPosition(glm::ivec2 cell) const {
    const ScatterSpot& spot = ScatterSpotOf(cell, instanceID);
    // Heights get no factor from the board's shape, so flat or tall pictures do not change them.
    const glm::vec3 extent(scale.x, scale.y, 1);
    const glm::vec3 basePositionVector(glm::vec2(scale) / glm::vec2(size) - glm::vec2(scale), 0);
    return {basePositionVector + PUZZLE_WORLD_SCALE * (spot.position * extent), spot.turn};
}

void JigsawPuzzle::EndAllPlay() {
    DeactivateActivePiece();
    DeselectAllPieces();
    if (std::exchange(boxSelection, std::nullopt)) host.HideSelectionBox();
    // This loop and the next run over copies, so the sets may shrink while a reservation or a
    // flight is ended.
    for (Piece* piece : reservedPieces.ToVector()) EndReservation(piece);
    for (Piece* piece : flyingPieces.ToVector()) CallOffFlight(piece);
    placements.clear();
    marker.reset();
    fadingMarkers.clear();
}

void JigsawPuzzle::SetPieces() {
    // Retired pieces lose their groups and wait under pieceCache; InitPiece brings back those
    // whose names the new board also uses.
    for (Piece* piece : std::exchange(pieces, {})) {
        piece->group.reset();
        piece->SetParent(&scene.pieceCache);
    }
    for (const auto& [cell, shape, name] : NameCells(size, topLeftPiece)) {
        // A new name gives a null entry, which is filled through the reference. Shape, pivot and
        // bounds are set only then, so a name must always stand for the same shape.
        Piece*& piece = pool.byName[name];
        if (!piece) {
            // The pool's address is kept in byName and in pieces, so pool.all must not move its
            // elements as it grows.
            piece = &pool.all.emplace_back(name);
            piece->shape = shape;
            piece->pivot = PIVOT;
            piece->body.bounds = PieceMesh(shape)->bounds;
        }
        InitPiece(*piece, cell);
        pieces.push_back(piece);
    }
}

glm::vec3 JigsawPuzzle::PieceScale() const {
    // Across the board each axis is divided by its own number of cells: 4 columns and 2 rows give
    // a quarter and a half. The thickness is divided by LongerSide() instead.
    return PUZZLE_WORLD_SCALE * scale * glm::vec3(MESH_SCALE / glm::vec2(size), MESH_HEIGHT_SCALE / LongerSide());
}

void JigsawPuzzle::InitPiece(Piece& piece, glm::ivec2 cell) {
    piece.cell = cell;
    piece.slot = PiecePosition(cell);
    piece.SetParent(&scene.piecesContainer);
    piece.SetLocalScale(PieceScale());
    piece.SetTurn(0);
    piece.SetPosition(piece.slot);
    UpdateLook(&piece);
}

void JigsawPuzzle::MoveToDefaultPlace(Piece* piece) {
    if (!IsLoose(piece)) return;
    const ScatterSpot spot = DetermineScatterPosition(piece->cell - 1);
    // The spot's position is for the unturned piece, so the turn is cleared first and the new one
    // is made about the pivot last. ScatteredExtent repeats these steps and must be kept in line.
    piece->SetTurn(0);
    piece->SetPosition(spot.position);
    if (rotatePieces) piece->TurnAboutPivot(spot.turn);
    PositionConnectedPiecesRelativeToPiece(piece);
}

// Where the pieces and the box lie before anybody moves them.
Bounds JigsawPuzzle::ScatteredExtent() const {
    Bounds extent;
    const auto include = [&](const Bounds& bounds) {
        extent.Include(bounds.min);
        extent.Include(bounds.max);
    };
    Piece probe;  // Without a parent, so that its space is the world's.
    // Measured from the spots and not from the pieces themselves, so the result holds even when
    // scatterPieces is off and they lie in their slots.
    for (const Piece* piece : pieces) {
        const ScatterSpot spot = DetermineScatterPosition(piece->cell - 1);
        probe.pivot = piece->pivot;
        probe.body.bounds = piece->body.bounds;
        probe.SetLocalScale(piece->LocalScale());
        probe.SetTurn(0);
        probe.SetPosition(spot.position);
        if (rotatePieces) probe.TurnAboutPivot(spot.turn);
        include(probe.body.WorldBounds());
    }
    const Piece& box = scene.boxObject;
    include(box.body.bounds.Transformed(
        glm::scale(glm::translate(glm::mat4(1), scene.objectsContainer.Position() + BOX_START), box.LocalScale())));
    return extent;
}

void JigsawPuzzle::ResetPhysics() {
    const glm::vec2 matSize = PUZZLE_WORLD_SCALE * glm::vec2(scale);
    const glm::vec2 cellSize = matSize / glm::vec2(size);
    physics.Reset(std::max(cellSize.x, cellSize.y) * FACE_SIZE);
    matBody.bounds = {{-matSize / 2.0f, 0}, {matSize / 2.0f, PLACED_LEVEL}};
    physics.Fix(matBody);
    // The mat is fixed before anything is let go, and the box follows the pieces; renumbering
    // waits until all of them are in.
    LetGoFromTheBottomUp(pieces);
    LetGo(&scene.boxObject);
    physics.Renumber();
}
