#include "engine/world/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numeric>
#include <utility>

namespace {

constexpr float STEP = 1.0f / 60;
constexpr double LONGEST_FRAME = 0.25;
constexpr float DEPENETRATION_SPEED = 0.05f;
constexpr float SLIDING_FRICTION = 3;
constexpr float SLIDING_DRAG = 4;
constexpr std::uint64_t FIXED_RANK = 0;

// Interleaves the bits of the two numbers, so that places near each other mostly get numbers near each other.
std::uint64_t ZOrder(std::uint32_t x, std::uint32_t y) {
    const auto spread = [](std::uint64_t bits) {
        bits = (bits | bits << 16) & 0x0000FFFF0000FFFF;
        bits = (bits | bits << 8) & 0x00FF00FF00FF00FF;
        bits = (bits | bits << 4) & 0x0F0F0F0F0F0F0F0F;
        bits = (bits | bits << 2) & 0x3333333333333333;
        return (bits | bits << 1) & 0x5555555555555555;
    };
    return spread(x) | spread(y) << 1;
}

}  // namespace

// Only nearness counts, so a place far out, or not a number, may share its cell with others.
std::uint32_t Physics::CellAt(float coordinate) const {
    constexpr float LIMIT = 1e6f;
    const float cell = std::floor(coordinate / cellSize);
    return std::abs(cell) < LIMIT ? static_cast<std::uint32_t>(static_cast<std::int32_t>(cell)) : 0;
}

// How far it moves sideways in this step.
glm::vec2 Physics::Island::Slide() {
    const float speed = glm::length(glm::vec2(velocity));
    if (speed == 0) return {0, 0};
    airTime -= STEP;
    if (airTime < 0) {
        const float kept = std::max(0.0f, 1 - (SLIDING_FRICTION / speed + SLIDING_DRAG) * STEP);
        velocity *= glm::vec3(kept, kept, 1);
    }
    return glm::vec2(velocity) * STEP;
}

// Moves one step towards resting exactly on `support`.
void Physics::Island::FallOrRise(float support) {
    if (level <= support && velocity.z <= 0) {
        velocity.z = 0;
        level = std::min(support, level + DEPENETRATION_SPEED * STEP);
        return;
    }
    velocity.z -= Physics::GRAVITY * STEP;
    level = std::max(std::min(level, support), level + velocity.z * STEP);
}

void Physics::Reset(float bodySize) {
    awake.clear();
    woken.clear();
    awakeCount = 0;
    for (Body* body : bodies) {
        if (body) body->island = Body::OUTSIDE;
    }
    records.clear();
    bodies.clear();
    lastSearch.clear();
    nearby.clear();
    freeRecords.clear();
    islands.clear();
    freeIslands.clear();
    grid.Reset(bodySize);
    cellSize = bodySize;
}

void Physics::Renumber() {
    // Islands by rank, which is the order in which a step walks them.
    std::vector<std::uint32_t> islandOrder;
    for (std::uint32_t number = 0; number < islands.size(); ++number) {
        if (islands[number].first != NONE) islandOrder.push_back(number);
    }
    std::ranges::sort(islandOrder, {}, [&](std::uint32_t number) { return std::pair(islands[number].rank, number); });
    std::vector<std::uint32_t> newIsland(islands.size(), NONE);
    for (std::uint32_t number = 0; number < islandOrder.size(); ++number) newIsland[islandOrder[number]] = number;
    {
        std::vector<Island> sortedIslands;
        sortedIslands.reserve(islandOrder.size());
        for (const std::uint32_t number : islandOrder) sortedIslands.push_back(islands[number]);
        islands = std::move(sortedIslands);
        freeIslands.clear();
        // Entries of islands lifted since are dropped here, as no island keeps their numbers.
        const auto renumber = [&](std::vector<Awake>& entries) {
            for (Awake& entry : entries) entry.island = newIsland[entry.island];
            std::erase_if(entries, [](const Awake& entry) { return entry.island == NONE; });
        };
        renumber(awake);
        renumber(woken);
        std::ranges::make_heap(woken, std::greater{});
    }

    std::vector<std::uint32_t> order;
    std::vector<std::uint64_t> places(records.size());
    for (std::uint32_t index = 0; index < records.size(); ++index) {
        Record& record = records[index];
        if (record.island == NONE) continue;
        record.island = newIsland[record.island];
        bodies[index]->island = record.island;
        order.push_back(index);
        places[index] = ZOrder(CellAt(record.footprint.centre.x), CellAt(record.footprint.centre.y));
    }
    std::ranges::sort(order, {}, [&](std::uint32_t index) { return std::pair(places[index], index); });

    std::vector<std::uint32_t> renumbered(records.size(), NONE);
    for (std::uint32_t index = 0; index < order.size(); ++index) renumbered[order[index]] = index;
    const auto Renumbered = [&](std::uint32_t index) { return index == NONE ? NONE : renumbered[index]; };
    std::vector<Record> sorted;
    std::vector<Body*> sortedBodies;
    sorted.reserve(order.size());
    sortedBodies.reserve(order.size());
    for (const std::uint32_t index : order) {
        sortedBodies.push_back(bodies[index]);
        sorted.push_back(records[index]);
        sorted.back().next = Renumbered(sorted.back().next);
    }
    for (Island& island : islands) island.first = Renumbered(island.first);
    records = std::move(sorted);
    lastSearch.assign(records.size(), 0);
    nearby.assign(records.size(), {});
    bodies = std::move(sortedBodies);
    freeRecords.clear();
    search = 0;

    grid.Reset(cellSize);
    for (std::uint32_t index = 0; index < records.size(); ++index) {
        grid.Insert(index, records[index].footprint, records[index].rank);
    }
}

void Physics::Fix(Body& body) { Enter(std::array{&body}, FIXED_RANK); }

void Physics::Release(std::span<Body* const> bodies) { Enter(bodies, ++topRank); }

void Physics::Join(std::span<Body* const> bodies) {
    std::uint64_t rank = ++topRank;
    for (const Body* body : bodies) {
        if (body->island != Body::OUTSIDE && islands[body->island].rank != FIXED_RANK) {
            rank = std::min(rank, islands[body->island].rank);
        }
    }
    Enter(bodies, rank);
}

void Physics::Lift(Body& body) {
    const std::uint32_t island = body.island;
    if (island == Body::OUTSIDE) return;
    Survey(island);
    WakeSurveyed();
    if (islands[island].awake) --awakeCount;
    for (std::uint32_t index = islands[island].first; index != NONE;) {
        Record& record = records[index];
        grid.Remove(index, record.footprint);
        std::exchange(bodies[index], nullptr)->island = Body::OUTSIDE;
        freeRecords.push_back(index);
        index = std::exchange(record, {}).next;
    }
    islands[island] = {};
    freeIslands.push_back(island);
}

void Physics::Throw(Body& body, glm::vec3 velocity, float airTime) {
    if (body.island == Body::OUTSIDE || islands[body.island].rank == FIXED_RANK) return;
    Island& island = islands[body.island];
    island.velocity = velocity;
    island.airTime = airTime;
    Wake(body.island);
}

void Physics::Advance(double seconds) {
    for (timeOwed += std::min(seconds, LONGEST_FRAME); timeOwed >= STEP; timeOwed -= STEP) {
        // The islands woken since the last step join the walk in their place by rank, and so do those that a step
        // wakes, which all rank higher than it.
        std::size_t next = 0;
        stillAwake.clear();
        for (;;) {
            Awake entry;
            if (!woken.empty() && (next == awake.size() || woken.front().rank < awake[next].rank)) {
                std::ranges::pop_heap(woken, std::greater{});
                entry = woken.back();
                woken.pop_back();
            } else if (next < awake.size()) {
                entry = awake[next++];
            } else {
                break;
            }
            Island& island = islands[entry.island];
            if (!island.awake || island.wakeTicket != entry.ticket) continue;  // Lifted since.
            if (Step(entry.island)) {
                stillAwake.push_back(entry);
            } else {
                island.awake = false;
                --awakeCount;
            }
        }
        std::swap(awake, stillAwake);
    }
    MoveNodes();
}

void Physics::Enter(std::span<Body* const> bodies, std::uint64_t rank) {
    for (Body* body : bodies) Lift(*body);
    if (freeIslands.empty()) {
        freeIslands.push_back(static_cast<std::uint32_t>(islands.size()));
        islands.emplace_back();
    }
    const std::uint32_t number = freeIslands.back();
    freeIslands.pop_back();
    Island& island = islands[number];
    island = {.rank = rank, .level = bodies.front()->node.Position().z};
    // Taking a record may move them all, so the last one is held by its number.
    std::uint32_t last = NONE;
    for (Body* body : bodies) {
        body->island = number;
        const std::uint32_t index = Occupy(*body, number);
        (last == NONE ? island.first : records[last].next) = index;
        last = index;
    }
    if (rank != FIXED_RANK) Wake(number);
    Survey(number);
    WakeSurveyed();
}

std::uint32_t Physics::Occupy(Body& body, std::uint32_t island) {
    if (freeRecords.empty()) {
        freeRecords.push_back(static_cast<std::uint32_t>(records.size()));
        records.emplace_back();
        bodies.emplace_back();
        lastSearch.emplace_back();
        nearby.emplace_back();
    }
    const std::uint32_t index = freeRecords.back();
    freeRecords.pop_back();
    const std::uint64_t rank = islands[island].rank;
    records[index] = {.footprint = body.MeasureFootprint(), .rank = rank, .island = island};
    bodies[index] = &body;
    grid.Insert(index, records[index].footprint, rank);
    return index;
}

// Returns whether the island is still on the move.
bool Physics::Step(std::uint32_t number) {
    Island& island = islands[number];
    const glm::vec2 slide = island.Slide();
    const bool sliding = slide != glm::vec2(0);
    if (sliding) {
        Survey(number);
        WakeSurveyed();
        for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
            Footprint& footprint = records[index].footprint;
            const Footprint before = footprint;
            footprint.centre += slide;
            grid.Move(index, before, footprint);
        }
    }

    // Most of a fall needs no survey at all.
    float support = island.knownSupport;
    if (sliding || !island.supportKnown) {
        support = Survey(number);
        island.knownSupport = support;
        island.supportKnown = above.empty();
    } else {
        above.clear();
    }
    const float levelBefore = island.level;
    island.FallOrRise(support);
    if (!sliding && island.level == levelBefore) return island.level != support;

    // Others may have moved a node since the last `Advance`, so the first step that slides it starts from where it
    // is. A node that only falls is read once, when it is moved at the end.
    if (!std::exchange(island.moved, true)) {
        moved.push_back(number);
        island.slid = false;
    }
    const bool firstSlide = sliding && !std::exchange(island.slid, true);
    for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
        Record& record = records[index];
        record.footprint.bottom = island.level;
        if (!sliding) continue;
        if (firstSlide) record.origin = glm::vec2(bodies[index]->node.Position());
        record.origin += slide;
    }
    WakeSurveyed();
    return true;
}

// Returns the height at which the island would rest, and notes the islands that lie on it.
float Physics::Survey(std::uint32_t number) {
    const Island& island = islands[number];
    float support = groundLevel;
    above.clear();
    for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
        const Footprint& footprint = records[index].footprint;
        for (const std::uint32_t near : Neighbours(index, island.rank)) {
            const Record& other = records[near];
            const float top = other.footprint.Top();
            if (other.rank > island.rank) {
                if (footprint.Overlaps(other.footprint)) above.push_back(other.island);
            } else if (other.rank == FIXED_RANK) {
                // A support no higher than the highest so far changes nothing, so it is not tested.
                if (top > support && footprint.Overlaps(other.footprint)) support = top;
            } else if (footprint.Overlaps(other.footprint)) {
                support = std::max(support, top);
                islands[other.island].supportKnown = false;  // Something lies on it now.
            }
        }
    }
    return support;
}

// The bodies that may overlap the record's, each once. The grid is searched again only after it has changed.
std::span<const std::uint32_t> Physics::Neighbours(std::uint32_t index, std::uint64_t rank) {
    const std::uint64_t edits = grid.Edits();
    if (neighbourEdits != edits) {
        neighbours.clear();
        neighbourEdits = edits;
    }
    Nearby& known = nearby[index];
    if (known.edits != edits) {
        known = {.edits = edits, .start = static_cast<std::uint32_t>(neighbours.size())};
        BeginSearch();
        grid.ForEachNear(records[index].footprint, rank, [&](std::uint32_t near) {
            if (std::exchange(lastSearch[near], search) != search) neighbours.push_back(near);
        });
        known.count = static_cast<std::uint32_t>(neighbours.size()) - known.start;
    }
    return {neighbours.data() + known.start, known.count};
}

// A body is met at most once in each search, however many cells it shares with the searched one.
void Physics::BeginSearch() {
    if (++search != 0) return;
    std::ranges::fill(lastSearch, 0);
    search = 1;
}

void Physics::WakeSurveyed() {
    for (const std::uint32_t island : above) Wake(island);
}

void Physics::Wake(std::uint32_t number) {
    Island& island = islands[number];
    island.supportKnown = false;
    if (std::exchange(island.awake, true)) return;
    ++awakeCount;
    island.wakeTicket = ++lastTicket;
    woken.push_back({island.rank, number, island.wakeTicket});
    std::ranges::push_heap(woken, std::greater{});
}

void Physics::MoveNodes() {
    for (const std::uint32_t number : moved) {
        Island& island = islands[number];
        for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
            Node& node = bodies[index]->node;
            node.SetPosition({island.slid ? records[index].origin : glm::vec2(node.Position()), island.level});
        }
        island.moved = false;
    }
    moved.clear();
}
