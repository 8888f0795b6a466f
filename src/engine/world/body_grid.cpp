#include "engine/world/body_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// How much wider than the body its box is kept, in parts of its reach and of its distance from the origin. The
// rounding in the overlap test is far smaller, so a body whose box is passed over never overlaps the footprint.
constexpr float REACH_MARGIN = 1.0f / 64;
constexpr float DISTANCE_MARGIN = 1e-5f;

}  // namespace

void BodyGrid::Reset(float newCellSize) {
    for (int index = 0; index < SIDE * SIDE; ++index) {
        cells[index].count = 0;
        spilled[index].clear();
    }
    cellSize = newCellSize;
    ++edits;
}

void BodyGrid::Insert(std::uint32_t record, const Footprint& footprint, std::uint64_t group) {
    ++edits;
    const Place place = PlaceOf(footprint);
    if (record >= occupants.size()) occupants.resize(record + 1);
    occupants[record] = {place.box, group};
    for (int y = place.span.first.y; y <= place.span.last.y; ++y) {
        for (int x = place.span.first.x; x <= place.span.last.x; ++x) Add(CellIndex(x, y), record);
    }
}

void BodyGrid::Remove(std::uint32_t record, const Footprint& footprint) {
    ++edits;
    const Span span = PlaceOf(footprint).span;
    for (int y = span.first.y; y <= span.last.y; ++y) {
        for (int x = span.first.x; x <= span.last.x; ++x) Take(CellIndex(x, y), record);
    }
}

void BodyGrid::Move(std::uint32_t record, const Footprint& from, const Footprint& to) {
    ++edits;
    const Span before = PlaceOf(from).span;
    const Place after = PlaceOf(to);
    if (!before.Near(after.span)) {
        Remove(record, from);
        Insert(record, to, occupants[record].group);
        return;
    }
    occupants[record].box = after.box;
    for (int y = before.first.y; y <= before.last.y; ++y) {
        for (int x = before.first.x; x <= before.last.x; ++x) {
            if (!after.span.Holds(x, y)) Take(CellIndex(x, y), record);
        }
    }
    for (int y = after.span.first.y; y <= after.span.last.y; ++y) {
        for (int x = after.span.first.x; x <= after.span.last.x; ++x) {
            if (!before.Holds(x, y)) Add(CellIndex(x, y), record);
        }
    }
}

void BodyGrid::Add(int index, std::uint32_t record) {
    Cell& cell = cells[index];
    if (cell.count < Cell::ROOM) {
        cell.records[cell.count] = record;
    } else {
        spilled[index].push_back(record);
    }
    ++cell.count;
}

// The last record of the cell takes the place of the one that goes.
void BodyGrid::Take(int index, std::uint32_t record) {
    Cell& cell = cells[index];
    std::vector<std::uint32_t>& spill = spilled[index];
    std::uint32_t* const held = cell.records.data() + std::min(cell.count, Cell::ROOM);
    std::uint32_t* place = std::find(cell.records.data(), held, record);
    if (place == held) {
        const auto spiltPlace = std::ranges::find(spill, record);
        if (spiltPlace == spill.end()) return;
        place = &*spiltPlace;
    }
    if (spill.empty()) {
        *place = cell.records[cell.count - 1];
    } else {
        *place = spill.back();
        spill.pop_back();
    }
    --cell.count;
}

BodyGrid::Place BodyGrid::PlaceOf(const Footprint& footprint) const {
    const glm::vec2 reach = footprint.Reach();
    const glm::vec2 distance = glm::abs(footprint.centre);
    const glm::vec2 padded =
        reach + (reach.x + reach.y) * REACH_MARGIN + (distance.x + distance.y + 1) * DISTANCE_MARGIN;
    const glm::ivec2 first{CellAt(footprint.centre.x - reach.x), CellAt(footprint.centre.y - reach.y)};
    const glm::ivec2 last{CellAt(footprint.centre.x + reach.x), CellAt(footprint.centre.y + reach.y)};
    return {.box = {footprint.centre - padded, footprint.centre + padded},
            .span = {first, glm::min(last, first + (SIDE - 1))}};
}

int BodyGrid::CellAt(float coordinate) const {
    // Whatever the coordinate, even one that is not a number, the result must fit an int.
    constexpr float LIMIT = 1e6f;
    const float cell = std::floor(coordinate / cellSize);
    return std::abs(cell) < LIMIT ? static_cast<int>(cell) : 0;
}
