// A uniform grid over the table for finding the bodies near a body. It wraps around, so it covers any area with a
// fixed number of cells. A body is known by the number of its record. The grid keeps the upright box around each
// body, and its group, apart from the cells in a table of its own, so that a search reads half a cache line for most
// cells and passes over most bodies that merely share a cell without reading anything else about them.
#pragma once

#include <array>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <vector>

#include "engine/world/body.h"

class BodyGrid {
public:
    BodyGrid() : cells(SIDE * SIDE), spilled(SIDE * SIDE) {}

    void Reset(float newCellSize);

    // Bodies of one group never look for each other.
    void Insert(std::uint32_t record, const Footprint& footprint, std::uint64_t group);
    void Remove(std::uint32_t record, const Footprint& footprint);
    // Costs little while the body stays within the cells it was in.
    void Move(std::uint32_t record, const Footprint& from, const Footprint& to);

    // Rises with every change to what the grid holds, so that what a search found can be kept while it stays.
    std::uint64_t Edits() const { return edits; }

    // Calls `visit` with the record of each body of another group whose box may overlap the footprint's, some more
    // than once. Every such body that the footprint overlaps is among them.
    template <typename Visit>
    void ForEachNear(const Footprint& footprint, std::uint64_t group, Visit&& visit) const {
        const Place place = PlaceOf(footprint);
        for (int y = place.span.first.y; y <= place.span.last.y; ++y) {
            for (int x = place.span.first.x; x <= place.span.last.x; ++x) {
                const int index = CellIndex(x, y);
                const Cell& cell = cells[index];
                const std::uint32_t* const spill = cell.count > Cell::ROOM ? spilled[index].data() : nullptr;
                for (std::uint32_t entry = 0; entry < cell.count; ++entry) {
                    const std::uint32_t record = entry < Cell::ROOM ? cell.records[entry] : spill[entry - Cell::ROOM];
                    const Occupant& occupant = occupants[record];
                    if (occupant.group != group && !occupant.box.Apart(place.box)) visit(record);
                }
            }
        }
    }

private:
    struct Box {
        glm::vec2 low{0};
        glm::vec2 high{0};

        // Written so that a box that is not a number is never apart from another.
        bool Apart(const Box& other) const {
            return low.x >= other.high.x || high.x <= other.low.x || low.y >= other.high.y || high.y <= other.low.y;
        }
    };
    // The first records of a cell; the rest spill into a list of their own.
    struct alignas(32) Cell {
        static constexpr std::uint32_t ROOM = 7;

        std::uint32_t count = 0;
        std::array<std::uint32_t, ROOM> records;
    };
    // What the grid knows of a body, by record.
    struct Occupant {
        Box box;
        std::uint64_t group = 0;
    };
    struct Span {
        glm::ivec2 first;
        glm::ivec2 last;

        bool Holds(int x, int y) const { return x >= first.x && x <= last.x && y >= first.y && y <= last.y; }
        // Whether the two are so small and so close that no cell lies in both under two names.
        bool Near(const Span& other) const {
            const glm::ivec2 widest = glm::max(last - first, other.last - other.first);
            const glm::ivec2 apart = glm::abs(other.first - first);
            return glm::all(glm::lessThan(widest, glm::ivec2(SIDE / 2))) &&
                   glm::all(glm::lessThan(apart, glm::ivec2(SIDE / 2)));
        }
    };
    struct Place {
        Box box;
        Span span;
    };
    static constexpr int SIDE = 128;

    static int CellIndex(int x, int y) { return (y & (SIDE - 1)) * SIDE + (x & (SIDE - 1)); }
    Place PlaceOf(const Footprint& footprint) const;
    int CellAt(float coordinate) const;
    void Add(int index, std::uint32_t record);
    void Take(int index, std::uint32_t record);

    std::vector<Cell> cells;
    std::vector<std::vector<std::uint32_t>> spilled;  // By cell.
    std::vector<Occupant> occupants;                  // By record.
    float cellSize = 1;
    std::uint64_t edits = 0;
};
