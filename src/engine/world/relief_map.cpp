/*
 * Turns a picture of shapes into a map of signed distances to their edges, with slopes and noise
 * beside them. Each texel next to an edge lowers the squared distances in a window around itself,
 * so the nearest edge wins. Roots and signs come after that, and the slopes are taken last, from
 * the finished distances.
 */
#include "engine/world/relief_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/world/noise.h"

namespace {

constexpr int RANGE = 8;              // As in surface.frag.
constexpr float HALF_STRETCH = 0.6f;  // Of the edge that one texel stands for.

// A grid of numbers that repeats its border outwards.
struct Field {
    float At(int x, int y) const {
        return values[std::clamp(y, 0, size.y - 1) * size.x + std::clamp(x, 0, size.x - 1)];
    }

    // Points towards higher values and is not divided by its weights: a field that rises by 1 per
    // texel to the right gives x = 2 * 2 + 2 + 2 = 8.
    glm::vec2 Slope(int x, int y) const {
        const float rising = At(x + 1, y + 1) - At(x - 1, y - 1);
        const float falling = At(x + 1, y - 1) - At(x - 1, y + 1);
        return {2 * (At(x + 1, y) - At(x - 1, y)) + rising + falling,
                2 * (At(x, y + 1) - At(x, y - 1)) + rising - falling};
    }

    glm::ivec2 size;
    std::vector<float> values;
};

Field Coverage(const QImage& shapes) {
    const QImage pixels = shapes.convertToFormat(QImage::Format_RGB888);
    Field coverage{{pixels.width(), pixels.height()}, {}};
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) coverage.values.push_back(row[3 * x] / 255.0f);
    }
    return coverage;
}

// A texel beside an edge tells where that edge runs: its coverage gives the offset, its neighbours the direction.
void MeasureFromEdge(const Field& coverage, int edgeX, int edgeY, Field& squares) {
    const glm::vec2 slope = coverage.Slope(edgeX, edgeY);
    // Without a slope there is no direction, and normalizing it would divide by zero.
    if (slope == glm::vec2(0)) return;
    const glm::vec2 inwards = glm::normalize(slope);
    const float offset = coverage.At(edgeX, edgeY) - 0.5f;
    for (int y = std::max(edgeY - RANGE, 0); y <= std::min(edgeY + RANGE, squares.size.y - 1); ++y) {
        for (int x = std::max(edgeX - RANGE, 0); x <= std::min(edgeX + RANGE, squares.size.x - 1); ++x) {
            const glm::vec2 away(x - edgeX, y - edgeY);
            // A texel covered 0.8 has its centre about 0.3 inside the edge, so one 2 texels
            // further in is 2.3 away. Squaring drops the sign, which the coverage restores later.
            const float across = glm::dot(away, inwards) + offset;
            const float along = std::max(std::abs(away.x * inwards.y - away.y * inwards.x) - HALF_STRETCH, 0.0f);
            float& square = squares.values[y * squares.size.x + x];
            square = std::min(square, across * across + along * along);
        }
    }
}

// Of the two texels on either side of an edge, the one nearer to half covered is the better witness.
bool IsNearestToEdge(const Field& coverage, int x, int y) {
    const float own = coverage.At(x, y) - 0.5f;
    return std::ranges::any_of(std::array<glm::ivec2, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}, [&](glm::ivec2 step) {
        const float other = coverage.At(x + step.x, y + step.y) - 0.5f;
        // Of 0.3 beside 0.9, only the first qualifies, being 0.2 from half against 0.4. Past the
        // border a texel meets its own value, so the picture's rim is no edge.
        return own * other < 0 && std::abs(own) <= std::abs(other);
    });
}

Field SignedDistances(const Field& coverage) {
    // Starting from the squared range caps the result: a texel that no edge reaches ends at 8 / 8
    // = 1.
    Field field{coverage.size, std::vector<float>(coverage.values.size(), RANGE * RANGE)};
    for (int y = 0; y < field.size.y; ++y) {
        for (int x = 0; x < field.size.x; ++x) {
            if (IsNearestToEdge(coverage, x, y)) MeasureFromEdge(coverage, x, y, field);
        }
    }
    for (size_t i = 0; i < field.values.size(); ++i) {
        field.values[i] = std::copysign(std::sqrt(field.values[i]) / RANGE, coverage.values[i] - 0.5f);
    }
    return field;
}

// Maps -1 to 0, 0 to 128 and 1 to 255, as the cast drops the fraction of 255.5.
uchar SignedByte(float value) { return static_cast<uchar>(std::clamp(value, -1.0f, 1.0f) * 127.5f + 128); }

}  // namespace

QImage MakeReliefMap(const QImage& shapes) {
    constexpr float SLOPE_GAIN = RANGE / 8.0f;  // Field::Slope weighs eight differences of one texel.
    const Field distances = SignedDistances(Coverage(shapes));
    QImage map(shapes.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < map.height(); ++y) {
        uchar* texel = map.scanLine(y);
        for (int x = 0; x < map.width(); ++x) {
            // Beside a straight edge the distances rise by 1/8 per texel, so the slope is about 1
            // long.
            const glm::vec2 outwards = -SLOPE_GAIN * distances.Slope(x, y);
            for (float value : {outwards.x, outwards.y, distances.At(x, y), WhiteNoise(x, y)}) {
                *texel++ = SignedByte(value);
            }
        }
    }
    return map;
}
