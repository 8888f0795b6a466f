/*
 * Runs the two steps that match low-detail shapes to the full ones, first the renaming and then
 * the fitting of the vertices, and checks the log, the bounds, the material and the texture
 * points.
 */
#include "board/shape_fitting.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/captured_log.h"

TEST(ShapeFitting, StretchesLowDetailShapesOntoTheFullOnesAndSkipsMissingOnes) {
    const ShapeObject full = MakeShapeSet(PieceDetail::Full);
    ShapeObject low = MakeShapeSet(PieceDetail::Distant);
    // The suffix must be taken off again before the shape finds its partner by name, and the child
    // removed below leaves 55BR without one.
    low.children[0].children[4].name += ".001";
    low.children[24].children.pop_back();
    const auto material = std::make_shared<Material>();

    const CapturedLog log;
    ModifyJigsawLOD_Rename(low);
    const Bounds bounds = ModifyJigsawLOD_Vertices(full, low, material);
    EXPECT_EQ(log.lines, QStringList({"Renamed to 11C", "No LOD object found with name '55BR'"}));
    EXPECT_NEAR(bounds.min.x / CELL_SIZE, -1 - MAX_TAB_REACH, 0.03);
    EXPECT_NEAR(bounds.max.y / CELL_SIZE, MAX_TAB_REACH, 0.03);

    const ShapeObject& fitted = low.children[0].children[4];
    const Bounds& wanted = full.children[0].children[4].mesh->bounds;
    EXPECT_EQ(fitted.material, material);
    EXPECT_LT(glm::distance(fitted.mesh->bounds.max, wanted.max), 1e-7f);
    for (const Vertex& vertex : fitted.mesh->vertices) {
        // A cell spans -1 to 0 on both axes of the shape, so a vertex at (-0.25, -0.25) cells
        // becomes the cell point (0.25, 0.75).
        const glm::vec2 cellPoint(-vertex.position.x / CELL_SIZE, 1 + vertex.position.y / CELL_SIZE);
        EXPECT_LT(glm::distance(vertex.uv, FacePoint(cellPoint)), 1e-4f);
    }
}
