/*
 * Sets up the table, mat, sample picture and box once, then adapts them to each puzzle. The
 * constructor hands materials to the nodes; later calls write into those same materials and mark
 * the world as changed. FitToBoard holds everything that depends on the board's shape or on how
 * small its pieces are.
 */
#include "board/scene.h"

#include <cmath>

namespace {

// From here the box starts clear of the mat, and inside the first view of a landscape screen.
constexpr glm::vec3 OBJECTS_ORIGIN{0.75f, -0.2f, 0};
constexpr float SAMPLE_IMAGE_LEVEL = 0.0255f;

// For the largest pieces and for the smallest.
constexpr glm::vec2 BOX_SCALES{1, 0.5f};
constexpr glm::vec2 FOCAL_LENGTHS{0.04f, 0.02f};
constexpr glm::vec2 FELT_GRAINS{1, 3};
constexpr float WIDEST_TABLE_BOARD = 0.5f;

}  // namespace

BoardScene::BoardScene() {
    world.lighting.groundLevel = TABLE_LEVEL;
    table.SetPosition({0, 0, TABLE_LEVEL});

    puzzleWorld.SetLocalScale(glm::vec3(PUZZLE_WORLD_SCALE));
    mat.SetPosition({0, 0, PLACED_LEVEL});
    mat.SetVisual({MakeMatMesh(), matMaterial});
    sampleImage.SetPosition({0, 0, SAMPLE_IMAGE_LEVEL});
    sampleImage.SetVisual({MakePictureMesh(), sampleMaterial});
    sampleImage.SetActive(false);
    pieceCache.SetActive(false);

    objectsContainer.SetPosition(OBJECTS_ORIGIN);
    boxObject.body.bounds = BoxBounds();
    boxObject.SetActive(false);
    boxTop.SetVisual({MakeBoxMesh(BoxFace::Top), boxTopMaterial});
    boxSide1.SetVisual({MakeBoxMesh(BoxFace::Side1), boxSide1Material});
    boxSide2.SetVisual({MakeBoxMesh(BoxFace::Side2), boxSide2Material});

    SetMatColor(DEFAULT_MAT_COLOR);
    // The table gets its mesh only in FitToBoard, so this call gives it one before the first
    // puzzle.
    FitToBoard(glm::vec3(1), 0);
}

void BoardScene::SetPicture(const QImage& picture) {
    for (const auto& material : {sampleMaterial, pieceMaterial, pieceSelectedMaterial, simplePieceMaterial,
                                 simplePieceSelectedMaterial, simplePiecePlacedMaterial}) {
        // Written into the shared material, so the visuals that were given it need not be set
        // again.
        material->texture = picture;
    }
    world.MarkChanged();
}

void BoardScene::SetBoxFace(BoxFace face, const QImage& print) {
    // The array is indexed by the value of the face, so its order must match that of BoxFace.
    std::array{boxTopMaterial, boxSide1Material, boxSide2Material}[static_cast<int>(face)]->texture = print;
    world.MarkChanged();
}

void BoardScene::ClearBoxFaces() {
    for (BoxFace face : {BoxFace::Top, BoxFace::Side1, BoxFace::Side2}) SetBoxFace(face, {});
}

void BoardScene::SetMatColor(const QColor& color) {
    matMaterial->color = {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
    world.MarkChanged();
}

void BoardScene::FitToBoard(glm::vec3 boardScale, float fineness) {
    // The parent node scales by PUZZLE_WORLD_SCALE, so the height is divided by it to come out in
    // world units.
    mat.SetLocalScale({boardScale.x, boardScale.y, (PLACED_LEVEL - TABLE_LEVEL) / PUZZLE_WORLD_SCALE});
    // The texture repeats in proportion to the board, so a larger mat shows more felt rather than
    // coarser felt.
    matMaterial->textureScale = PUZZLE_WORLD_SCALE * boardScale * std::lerp(FELT_GRAINS[0], FELT_GRAINS[1], fineness);
    sampleImage.SetLocalScale(boardScale);

    // The smaller the pieces, the smaller the things around them.
    boxObject.SetLocalScale(glm::vec3(std::lerp(BOX_SCALES[0], BOX_SCALES[1], fineness)));
    // The divisor runs from 1 to 2, so the value passed falls from 0.5 for the largest pieces to
    // 0.25 for the smallest.
    table.SetVisual({MakeTableMesh(WIDEST_TABLE_BOARD / (1 + fineness)), tableMaterial});
    world.graphics.focalLength = std::lerp(FOCAL_LENGTHS[0], FOCAL_LENGTHS[1], fineness);
    world.MarkChanged();
}
