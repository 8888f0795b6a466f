#pragma once

#include <glm/common.hpp>
#include <utility>
#include <vector>

#include "engine/world/body.h"

// Finds the bodies near a body. The grid wraps around, so it covers any area with a fixed number of cells.
class BodyGrid {
public:
    BodyGrid() : cells(SIDE * SIDE) {}

    // Empties the grid and returns what it held, some of it more than once.
    std::vector<Body*> Reset(float newCellSize);

    // A body's footprint must not move sideways between these two calls.
    void Insert(Body& body);
    void Remove(Body& body);

    // Calls `visit` once for each body that shares a cell with `body`.
    template <typename Visit>
    void ForEachNear(const Body& body, Visit&& visit) {
        ++search;
        ForEachCell(body, [&](Cell& cell) {
            for (Body* other : cell) {
                if (std::exchange(other->lastSearch, search) != search) visit(*other);
            }
        });
    }

private:
    using Cell = std::vector<Body*>;
    static constexpr int SIDE = 128;

    glm::ivec2 CellAt(glm::vec2 point) const;

    template <typename Visit>
    void ForEachCell(const Body& body, Visit&& visit) {
        const glm::vec2 reach = body.footprint.Reach();
        const glm::ivec2 first = CellAt(body.footprint.centre - reach);
        const glm::ivec2 last = glm::min(CellAt(body.footprint.centre + reach), first + (SIDE - 1));
        for (int y = first.y; y <= last.y; ++y) {
            for (int x = first.x; x <= last.x; ++x) visit(cells[(y & (SIDE - 1)) * SIDE + (x & (SIDE - 1))]);
        }
    }

    std::vector<Cell> cells;
    float cellSize = 1;
    std::uint64_t search = 0;
};
