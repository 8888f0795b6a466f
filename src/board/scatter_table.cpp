/*
 * Builds one shuffled table of spots and picks from it by cell and puzzle instance. A single
 * seeded generator runs through the drawing and then the shuffling, so a change in the number or
 * order of draws changes everything after it, and with it where unmoved pieces of saved games lie.
 */
#include "board/scatter_table.h"

#include <algorithm>
#include <cstdlib>

#include "board/consistant_random.h"
#include "engine/core/log.h"

namespace {

constexpr int SEED = 587565;
constexpr int MAP_SIDE = 300;
constexpr int BOARDS_ACROSS_MAP = 3;
constexpr float JITTER = 0.01f;
constexpr float LOWEST_SPOT = 0.024f;
constexpr float HEIGHT_SPREAD = LOWEST_SPOT / 5;

// How many spots a pixel of the density map gives. The map is a square ring around the mat.
int Density(int column, int row) {
    constexpr int RING_INSIDE = 125;
    constexpr int RING_OUTSIDE = 235;
    constexpr int SPOTS_PER_PIXEL = 4;
    // Distances are doubled so that the centre, between pixels 149 and 150, stays a whole number.
    // In a middle row, columns 32 to 87 and 212 to 267 give spots.
    const int fromCentre = std::max(std::abs(2 * column - (MAP_SIDE - 1)), std::abs(2 * row - (MAP_SIDE - 1)));
    return fromCentre >= RING_INSIDE && fromCentre <= RING_OUTSIDE ? SPOTS_PER_PIXEL : 0;
}

ScatterSpot DrawSpot(int column, int row, ConsistantRandom& random) {
    const auto draw = [&] { return static_cast<float>(random.NextDouble()); };
    // Pixel 0 gives -1 and pixel 150 gives 0.5, the middle of the board.
    const auto along = [](int pixel) { return static_cast<float>(BOARDS_ACROSS_MAP * pixel) / MAP_SIDE - 1; };
    const float x = along(column) + draw() * JITTER;
    const float y = along(row) + draw() * JITTER;
    const float z = LOWEST_SPOT + HEIGHT_SPREAD * draw();
    return {{x, y, z}, draw() * 360};
}

std::vector<ScatterSpot> InitializeScatter() {
    ConsistantRandom random(SEED);
    std::vector<ScatterSpot> spots;
    for (int row = 0; row < MAP_SIDE; ++row) {
        for (int column = 0; column < MAP_SIDE; ++column) {
            for (int left = Density(column, row); left > 0; --left) spots.push_back(DrawSpot(column, row, random));
        }
    }
    const int count = static_cast<int>(spots.size());
    Log("InitializeScatter() totalCount: ", count);
    // The spots were drawn row by row, so without this shuffle neighbouring entries would lie side
    // by side.
    for (int i = 0; i < count - 1; ++i) std::swap(spots[i], spots[i + random.Next(count - i)]);
    return spots;
}

}  // namespace

const std::vector<ScatterSpot>& ScatterTable() {
    static const std::vector<ScatterSpot> table = InitializeScatter();
    return table;
}

const ScatterSpot& ScatterSpotOf(glm::ivec2 cell, int instanceID) {
    const int count = static_cast<int>(ScatterTable().size());
    // Unsigned, because the sum wraps around for large instance ids.
    const int sum = static_cast<int>(cell.x * 321u + cell.y * 777u + instanceID * 687u);
    // The remainder of a negative sum is negative: with 10 spots, a sum of -13 gives -3, then 7.
    return ScatterTable()[(sum % count + count) % count];
}
