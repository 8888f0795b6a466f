#include "board/dressing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>

#include "board/patterns.h"

namespace {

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
    return {wrap / image.height(), interior / (image.height() * (image.width() - 1.0))};
}

TEST(Dressing, GeneratedSurfacesRepeatWithoutAJoin) {
    const std::pair<const char*, QImage> cases[] = {{"wood along its boards", WoodPattern()},
                                                    {"felt across", FeltPattern()},
                                                    {"felt down", FeltPattern().transformed(QTransform().rotate(90))}};
    for (const auto& [name, image] : cases) {
        const auto [wrap, interior] = WrapAndInteriorSteps(image);
        EXPECT_LT(wrap, 1.5 * interior + 1) << name;
    }
}

// A row of the table is one quad, and shows one of the wood's boards from side to side.
TEST(Dressing, TheTableIsCoveredByBoardsThatDifferFromTheirNeighbours) {
    for (float width : {0.5f, 0.25f}) {
        const Mesh& table = *MakeTableMesh(width);
        ASSERT_EQ(table.vertices.size() % 4, 0u);
        EXPECT_GE(std::min({-table.bounds.min.x, -table.bounds.min.y, table.bounds.max.x, table.bounds.max.y}), 20);

        double area = 0;
        int lastBoard = -1;
        for (size_t quad = 0; quad < table.vertices.size(); quad += 4) {
            glm::vec2 low(1e9f), high(-1e9f), vs(1e9f, -1e9f);
            for (size_t corner = quad; corner < quad + 4; ++corner) {
                const Vertex& vertex = table.vertices[corner];
                low = glm::min(low, glm::vec2(vertex.position));
                high = glm::max(high, glm::vec2(vertex.position));
                vs = {std::min(vs.x, vertex.uv.y), std::max(vs.y, vertex.uv.y)};
            }
            EXPECT_NEAR(high.y - low.y, width, 1e-5f);
            area += (high.x - low.x) * (high.y - low.y);

            const int board = static_cast<int>(std::floor((1 - (vs.x + vs.y) / 2) * WOOD_BOARDS));
            EXPECT_NEAR((vs.y - vs.x) * WOOD_BOARDS, 1, 1e-4f) << "a row shows exactly one board";
            EXPECT_NE(board, lastBoard) << "at y " << low.y;
            lastBoard = board;
        }
        EXPECT_NEAR(area, table.bounds.Size().x * table.bounds.Size().y, 1e-3 * area) << "no gaps, no overlaps";
    }
}

}  // namespace
