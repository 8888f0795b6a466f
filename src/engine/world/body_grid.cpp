#include "engine/world/body_grid.h"

#include <cmath>

std::vector<Body*> BodyGrid::Reset(float newCellSize) {
    std::vector<Body*> held;
    for (Cell& cell : cells) {
        held.insert(held.end(), cell.begin(), cell.end());
        cell.clear();
    }
    cellSize = newCellSize;
    return held;
}

void BodyGrid::Insert(Body& body) {
    ForEachCell(body, [&](Cell& cell) { cell.push_back(&body); });
}

void BodyGrid::Remove(Body& body) {
    ForEachCell(body, [&](Cell& cell) { std::erase(cell, &body); });
}

glm::ivec2 BodyGrid::CellAt(glm::vec2 point) const {
    const auto index = [this](float coordinate) {
        // Whatever the coordinate, even one that is not a number, the result must fit an int.
        constexpr float LIMIT = 1e6f;
        const float cell = std::floor(coordinate / cellSize);
        return std::abs(cell) < LIMIT ? static_cast<int>(cell) : 0;
    };
    return {index(point.x), index(point.y)};
}
