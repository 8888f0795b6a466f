/*
 * Checks the generated surfaces around the board: that the wood and felt pictures can be repeated
 * without a visible join, and that the table's mesh uses the wood in whole boards. The pictures
 * are judged by comparing the colour step across the edge with the steps inside. The mesh is read
 * as bands of four vertices each, and the order of the bands matters, as each is compared with the
 * one before.
 */
#include "board/dressing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>

#include "board/patterns.h"

namespace {

// Adds up the gaps of the three colours and ignores alpha: (10, 20, 30) and (12, 15, 30) differ by
// 7.
int Difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The mean difference between each column and the next, the last one's next being the first.
std::pair<double, double> WrapAndInteriorSteps(const QImage& image) {
    double wrap = 0, interior = 0;
    for (int y = 0; y < image.height(); ++y) {
        wrap += Difference(image.pixel(image.width() - 1, y), image.pixel(0, y));
        for (int x = 1; x < image.width(); ++x) interior += Difference(image.pixel(x - 1, y), image.pixel(x, y));
    }
    // A row has one step fewer inside than it has pixels, so the image must be at least two pixels
    // wide.
    return {wrap / image.height(), interior / (image.height() * (image.width() - 1.0))};
}

TEST(Dressing, GeneratedSurfacesRepeatWithoutAJoin) {
    const std::pair<const char*, QImage> cases[] = {{"wood along its boards", WoodPattern()},
                                                    {"felt across", FeltPattern()},
                                                    {"felt down", FeltPattern().transformed(QTransform().rotate(90))}};
    // The felt is turned by a quarter for its second case, so that the same measure compares its
    // top and bottom edges.
    for (const auto& [name, image] : cases) {
        const auto [wrap, interior] = WrapAndInteriorSteps(image);
        // The added 1 leaves room where the picture is nearly flat: an interior step of 4 allows a
        // wrap below 7.
        EXPECT_LT(wrap, 1.5 * interior + 1) << name;
    }
}

// Which of the wood's boards shows at a height of the texture.
int BoardAt(float v) {
    // Boards count downwards from v = 1. Above that the number is negative, and % keeps the sign,
    // hence the second step: with 8 boards, v = 1.0625 gives -1 and so board 7.
    const int board = static_cast<int>(std::floor((1 - v) * WOOD_BOARDS));
    return (board % WOOD_BOARDS + WOOD_BOARDS) % WOOD_BOARDS;
}

// The table is laid in bands of whole boards, as wide as the wood's boards and cut at their joints.
TEST(Dressing, TheTableIsCoveredByWholeBoardsThatNeverLieBesideThemselves) {
    for (float width : {0.5f, 0.25f}) {
        const auto mesh = MakeTableMesh(width);
        const Mesh& table = *mesh;
        ASSERT_EQ(table.vertices.size() % 4, 0u);
        EXPECT_GE(std::min({-table.bounds.min.x, -table.bounds.min.y, table.bounds.max.x, table.bounds.max.y}), 20);

        double area = 0;
        int lastTop = -1;
        for (size_t quad = 0; quad < table.vertices.size(); quad += 4) {
            glm::vec2 low(1e9f), high(-1e9f);
            float bottomV = 0, topV = 0;
            for (size_t corner = quad; corner < quad + 4; ++corner) {
                const Vertex& vertex = table.vertices[corner];
                low = glm::min(low, glm::vec2(vertex.position));
                high = glm::max(high, glm::vec2(vertex.position));
            }
            // Needs a pass of its own, as the lowest y is known only after the first. The exact
            // comparison holds because that y was copied from one of these vertices.
            for (size_t corner = quad; corner < quad + 4; ++corner) {
                const Vertex& vertex = table.vertices[corner];
                (vertex.position.y == low.y ? bottomV : topV) = vertex.uv.y;
            }
            area += (high.x - low.x) * (high.y - low.y);
            const float boards = (topV - bottomV) * WOOD_BOARDS;
            EXPECT_NEAR(std::abs(boards), (high.y - low.y) / width, 1e-3f) << "boards keep their width";
            EXPECT_NEAR(bottomV * WOOD_BOARDS, std::round(bottomV * WOOD_BOARDS), 1e-3f) << "cut at a joint";

            // Half a board inwards from the edge, so that the lookup hits the middle of a board;
            // on the joint itself, rounding could pick either side. The sign allows for v running
            // up or down the band.
            const float inwards = 0.5f / WOOD_BOARDS * glm::sign(topV - bottomV);
            // The first band always passes, as BoardAt never returns -1.
            EXPECT_NE(BoardAt(bottomV + inwards), lastTop) << "at y " << low.y;
            lastTop = BoardAt(topV - inwards);
        }
        EXPECT_NEAR(area, table.bounds.Size().x * table.bounds.Size().y, 1e-3 * area) << "no gaps, no overlaps";
    }
}

}  // namespace
