/*
 * Checks the meshes of the puzzle pieces by laying them out as a solved board in memory. ShapeOf
 * picks the shape for a cell and BoardPoint puts its vertices on the board, so that the tests can
 * ask whether the pieces cover it without gaps or overlaps and whether the picture runs on from
 * piece to piece. Two smaller tests check how far tabs reach and where shapes lie in the atlas.
 */
#include "board/piece_shapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

constexpr PieceDetail DETAILS[] = {PieceDetail::Full, PieceDetail::Medium, PieceDetail::Low, PieceDetail::Distant};

// Large enough to wrap round the bases in both directions.
constexpr glm::ivec2 BOARD{8, 7};

// Shapes repeat every five rows and columns, and the last number tells the border: 0, 1 or 2 for
// first, inner or last, with the row's counted threefold. Cell {8, 1} becomes {1, 3, 2}.
PieceShapeID ShapeOf(glm::ivec2 cell) {
    const auto band = [](int at, int last) { return at == 1 ? 0 : at == last ? 2 : 1; };
    return {(cell.y - 1) % 5 + 1, (cell.x - 1) % 5 + 1, 3 * band(cell.y, BOARD.y) + band(cell.x, BOARD.x)};
}

// Where a vertex lies on the solved board, in cells from its bottom-left corner.
glm::vec2 BoardPoint(const Vertex& vertex, glm::ivec2 cell) {
    // The mesh's x runs against the board's, hence the minus. Its origin is the cell's top left
    // corner: for {1, 7}, in the bottom row, that is (0, 1).
    return {cell.x - 1 - vertex.position.x / CELL_SIZE, BOARD.y - cell.y + 1 + vertex.position.y / CELL_SIZE};
}

// How many of the piece's upward triangles lie over a point of the board.
int TrianglesOver(glm::vec2 point, glm::ivec2 cell, PieceDetail detail) {
    const Mesh& mesh = *PieceMesh(ShapeOf(cell), detail);
    const auto isLeftOf = [&](size_t from, size_t to) {
        const glm::dvec2 a = BoardPoint(mesh.vertices[mesh.indices[from]], cell) - point;
        const glm::dvec2 b = BoardPoint(mesh.vertices[mesh.indices[to]], cell) - point;
        // True only for a counterclockwise turn round the point, so walls and faces turned
        // downwards are not counted. A point exactly on an edge belongs to neither side.
        return a.x * b.y > a.y * b.x;
    };
    int count = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        count += isLeftOf(i, i + 1) && isLeftOf(i + 1, i + 2) && isLeftOf(i + 2, i);
    }
    return count;
}

TEST(PieceShapes, CoverASolvedBoardExactlyOnce) {
    constexpr int SAMPLES = 12000;
    for (PieceDetail detail : DETAILS) {
        for (int sample = 1; sample <= SAMPLES; ++sample) {
            // Multiples of two fixed fractions spread over the board and are the same in every
            // run. Starting at 1 avoids the board's very corner.
            const glm::vec2 point =
                glm::fract(glm::dvec2(0.7548776662, 0.5698402910) * double(sample)) * glm::dvec2(BOARD);
            // A neighbour's tab may cover the point, so the four nearest cells are tried. Point
            // (2.3, 5.2) gives columns 2 and 3 and rows 2 and 3. This is enough while tabs reach
            // less than half a cell.
            const glm::ivec2 first = glm::max(glm::ivec2(point.x + 0.5f, BOARD.y - point.y + 0.5f), 1);
            int covers = 0;
            for (int y = first.y; y <= std::min(first.y + 1, BOARD.y); ++y) {
                for (int x = first.x; x <= std::min(first.x + 1, BOARD.x); ++x) {
                    covers += TrianglesOver(point, {x, y}, detail);
                }
            }
            ASSERT_EQ(covers, 1) << point.x << ", " << point.y << " at detail " << static_cast<int>(detail);
        }
    }
}

TEST(PieceShapes, CarryThePictureOnAcrossEverySeam) {
    for (int y = 1; y <= BOARD.y; ++y) {
        for (int x = 1; x <= BOARD.x; ++x) {
            for (const auto& mesh : {PieceMesh(ShapeOf({x, y})), FlatPieceMesh(ShapeOf({x, y}))}) {
                for (const Vertex& vertex : mesh->vertices) {
                    // Walls carry no picture and are marked by a uv of zero, so no vertex of the
                    // face may have exactly that uv.
                    const bool isWall = vertex.normal.z == 0;
                    ASSERT_EQ(vertex.uv == glm::vec2(0), isWall);
                    if (isWall) continue;
                    const glm::vec2 shown = PictureRect({x, y}, BOARD).Map(vertex.uv) * glm::vec2(BOARD);
                    ASSERT_LT(glm::distance(shown, BoardPoint(vertex, {x, y})), 1e-4f);
                }
            }
        }
    }
}

TEST(PieceShapes, KeepTheirTabsWithinReach) {
    for (PieceShapeID shape : AllPieceShapes()) {
        for (glm::vec2 point : PieceOutline(shape)) {
            // Negative inside the cell: (1.2, 0.5) gives 0.2 and -0.5, so the larger one is the
            // reach.
            const glm::vec2 beyond = glm::abs(point - 0.5f) - 0.5f;
            ASSERT_LE(std::max(beyond.x, beyond.y), MAX_TAB_REACH);
        }
    }
}

TEST(PieceShapes, FindTheirAtlasCell) {
    EXPECT_EQ(AtlasCell({1, 1, 0}), glm::ivec2(0, 14));
    // Columns count from the left and rows from the bottom: 3 * 1 + 1 = 4 across, and 14 - 4 = 10
    // up.
    EXPECT_EQ(AtlasCell({2, 2, 4}), glm::ivec2(4, 10));
    EXPECT_EQ(AtlasCell({5, 5, 8}), glm::ivec2(14, 0));
}

}  // namespace
