/*
 * Builds a piece's polygon from four sides, each a straight border or a seam curve. A seam is
 * identified by the base below it or to its right, and its position seeds the dice that shape its
 * knob. Both pieces at a seam therefore compute the same curve and fit without storing anything.
 * The curve is sampled from nine knots, then shifted, swapped or reversed to run along the piece's
 * side.
 */
#include "board/piece_outlines.h"

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>

namespace {

enum class Seam { Horizontal, Vertical };

// Colliders are fitted to the shapes, so every device must draw the same numbers: hence a generator of our own.
class Dice {
public:
    // Xorshift never leaves a state of zero; the added constant keeps seed 0 away from it.
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}

    float Between(float low, float high) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 16 bits run from 0 to 65535, so both low and high can come up.
        return low + (high - low) * static_cast<float>(state >> 16) / 65535.0f;
    }

private:
    std::uint32_t state;
};

struct Knot {
    glm::vec2 point;
    glm::vec2 direction;
};

// A seam from (0, 0) to (1, 0) with its knob towards +y: corner, shoulder, neck, cheek, crown, and back down.
std::array<Knot, 9> KnobKnots(Dice dice) {
    const float foot = dice.Between(0.455f, 0.545f);
    const float head = foot + dice.Between(-0.022f, 0.022f);
    // The crown is the highest point of the curve, so a knob reaches at most 0.28, within
    // MAX_TAB_REACH.
    const float height = dice.Between(0.235f, 0.28f);
    const float radius = dice.Between(0.125f, 0.15f);
    const float neck = radius * dice.Between(0.58f, 0.68f);
    const float cheekHeight = height - radius * 0.78f;
    const float neckHeight = cheekHeight - 0.125f;
    const float dips[] = {dice.Between(0.03f, 0.06f), dice.Between(0.03f, 0.06f)};
    const float slopes[] = {dice.Between(-0.16f, 0.02f), dice.Between(-0.02f, 0.16f)};
    const float shoulder = neck + 0.085f;
    return {{{{0, 0}, {1, slopes[0]}},
             {{foot - shoulder, -dips[0]}, {1, 0}},
             {{foot - neck, neckHeight}, {0, 1}},
             {{head - radius, cheekHeight}, {0, 1}},
             {{head, height}, {1, 0}},
             {{head + radius, cheekHeight}, {0, -1}},
             {{foot + neck, neckHeight}, {0, -1}},
             {{foot + shoulder, -dips[1]}, {1, 0}},
             {{1, 0}, {1, slopes[1]}}}};
}

// A cubic Bézier curve that leaves and arrives along the knots' directions. For a quarter circle
// of radius 1 the chord is 1.414, so the handle is 0.55. At t = 0 and t = 1 it gives the knots
// themselves.
glm::vec2 CurvePoint(const Knot& from, const Knot& to, float t) {
    // This handle length makes a quarter turn a circular arc.
    const float handle = 0.39f * glm::distance(from.point, to.point);
    const float s = 1 - t;
    return s * s * s * from.point + 3 * s * s * t * (from.point + handle * from.direction) +
           3 * s * t * t * (to.point - handle * to.direction) + t * t * t * to.point;
}

// The seam above (horizontal) or to the left of (vertical) a base, from (0, 0) to (1, 0) with both ends.
Outline SeamCurve(Seam seam, int row, int column, const OutlineSteps& steps) {
    // Wraps the row past the last back to the first: row 6 gives 0, as row 1 does.
    const int r = (row - 1) % BASES_PER_SIDE;
    const int c = (column - 1) % BASES_PER_SIDE;
    const bool vertical = seam == Seam::Vertical;
    // Gives each of the 50 seams its own seed, from 1 to 50. The vertical seam with r = 2 and c =
    // 3 gets (5 + 2) * 5 + 3 + 1 = 39.
    Dice dice((vertical * BASES_PER_SIDE + r) * BASES_PER_SIDE + c + 1);

    // Knobs alternate, which gives the classic two tabs and two sockets; one in four breaks the pattern.
    const bool alternate = (r + c + vertical) % 2 == 0;
    const bool exception = dice.Between(0, 1) < 0.25f;
    const glm::vec2 side{1, alternate == exception ? -1 : 1};

    // Passes a copy of the dice that carries on after the draw above, so that draw has to come
    // first.
    const auto knots = KnobKnots(dice);
    constexpr int CROWN = 4;
    Outline curve;
    Outline fallingFlank;
    // Walks both flanks from the foot towards the crown, pairing stretch 0 with 7, 1 with 6 and so
    // on, so the two get equal steps. A stretch with 0 steps adds no points and never reaches the
    // division.
    for (int stretch = 0; stretch < CROWN; ++stretch) {
        const int mirrored = 2 * CROWN - 1 - stretch;
        for (int step = 0; step < steps[stretch]; ++step) {
            const float t = static_cast<float>(step) / steps[stretch];
            curve.push_back(side * CurvePoint(knots[stretch], knots[stretch + 1], t));
            fallingFlank.push_back(side * CurvePoint(knots[mirrored], knots[mirrored + 1], 1 - t));
        }
    }
    curve.push_back(side * knots[CROWN].point);
    // The falling flank was gathered from (1, 0) upwards, so it goes in reversed. FINE_OUTLINE
    // gives 18 + 1 + 18 = 37 points.
    curve.insert(curve.end(), fallingFlank.rbegin(), fallingFlank.rend());
    return curve;
}

}  // namespace

std::vector<PieceShapeID> AllPieceShapes() {
    std::vector<PieceShapeID> shapes;
    for (int row = 1; row <= BASES_PER_SIDE; ++row) {
        for (int column = 1; column <= BASES_PER_SIDE; ++column) {
            for (int type = 0; type < EDGE_TYPE_COUNT; ++type) shapes.push_back({row, column, type});
        }
    }
    return shapes;
}

Outline PieceOutline(PieceShapeID shape, const OutlineSteps& steps) {
    Outline outline;
    const auto addSide = [&](Seam seam, int row, int column, float offset, bool onBorder, bool backwards) {
        Outline curve = onBorder ? Outline{{0, 0}, {1, 0}} : SeamCurve(seam, row, column, steps);
        if (backwards) std::reverse(curve.begin(), curve.end());
        // The next side starts with this corner. Dropping it after the reversal keeps the polygon
        // free of doubled points.
        curve.pop_back();
        for (glm::vec2 point : curve) {
            point.y += offset;
            // A vertical seam swaps its axes: its length runs up the cell and its knob points
            // sideways.
            outline.push_back(seam == Seam::Horizontal ? point : glm::vec2{point.y, point.x});
        }
    };
    const auto [row, column, type] = shape;
    // Bottom, right, top, left: with the last two backwards, the sides join end to end
    // counter-clockwise. The bottom and right seams belong to the next row and column. Type 5, R,
    // has 5 / 3 = 1 and 5 % 3 = 2, so only its right side is straight.
    addSide(Seam::Horizontal, row + 1, column, 0, type / 3 == 2, false);
    addSide(Seam::Vertical, row, column + 1, 1, type % 3 == 2, false);
    addSide(Seam::Horizontal, row, column, 1, type / 3 == 0, true);
    addSide(Seam::Vertical, row, column, 0, type % 3 == 0, true);
    return outline;
}
