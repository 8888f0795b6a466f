#include "engine/world/physics.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <utility>

namespace {

constexpr float STEP = 1.0f / 60;
constexpr double LONGEST_FRAME = 0.25;
constexpr float DEPENETRATION_SPEED = 0.05f;
constexpr float SLIDING_FRICTION = 3;
constexpr float SLIDING_DRAG = 4;
constexpr std::uint64_t FIXED_RANK = 0;

}  // namespace

// Bodies that move as one.
struct Island {
    std::uint32_t first;  // The record of its first body; the records link the others in their order.
    std::uint64_t rank = FIXED_RANK;
    float level = 0;
    glm::vec3 velocity{0};
    float airTime = 0;
    bool moved = false;  // Its nodes have yet to catch up.
    // The support that the latest survey found, while nothing can have changed beneath the island since and nothing
    // lay on it then: whatever changes beneath it wakes it, and whatever comes to lie on it finds it in a survey.
    float knownSupport = 0;
    bool supportKnown = false;

    // How far it moves sideways in this step.
    glm::vec2 Slide() {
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
    void FallOrRise(float support) {
        if (level <= support && velocity.z <= 0) {
            velocity.z = 0;
            level = std::min(support, level + DEPENETRATION_SPEED * STEP);
            return;
        }
        velocity.z -= Physics::GRAVITY * STEP;
        level = std::max(std::min(level, support), level + velocity.z * STEP);
    }
};

void Physics::Reset(float bodySize) {
    awake.clear();
    for (const Record& record : records) {
        if (record.body) record.body->island.reset();
    }
    records.clear();
    freeRecords.clear();
    grid.Reset(bodySize);
}

void Physics::Fix(Body& body) { Enter(std::array{&body}, FIXED_RANK); }

void Physics::Release(std::span<Body* const> bodies) { Enter(bodies, ++topRank); }

void Physics::Join(std::span<Body* const> bodies) {
    std::uint64_t rank = ++topRank;
    for (const Body* body : bodies) {
        if (body->island && body->island->rank != FIXED_RANK) rank = std::min(rank, body->island->rank);
    }
    Enter(bodies, rank);
}

void Physics::Lift(Body& body) {
    const std::shared_ptr<Island> island = body.island;
    if (!island) return;
    Survey(*island);
    WakeSurveyed();
    awake.erase(island->rank);
    for (std::uint32_t index = island->first; index != NONE;) {
        Record& record = records[index];
        grid.Remove(index, record.footprint);
        record.body->island.reset();
        freeRecords.push_back(index);
        index = std::exchange(record, {}).next;
    }
}

void Physics::Throw(Body& body, glm::vec3 velocity, float airTime) {
    if (!body.island || body.island->rank == FIXED_RANK) return;
    body.island->velocity = velocity;
    body.island->airTime = airTime;
    Wake(*body.island);
}

void Physics::Advance(double seconds) {
    for (timeOwed += std::min(seconds, LONGEST_FRAME); timeOwed >= STEP; timeOwed -= STEP) {
        // A step wakes only higher ranks, which this same walk then reaches.
        for (auto entry = awake.begin(); entry != awake.end();) {
            entry = Step(*entry->second) ? std::next(entry) : awake.erase(entry);
        }
    }
    MoveNodes();
}

void Physics::Enter(std::span<Body* const> bodies, std::uint64_t rank) {
    for (Body* body : bodies) Lift(*body);
    const auto island = std::make_shared<Island>();
    island->rank = rank;
    island->level = bodies.front()->node.Position().z;
    std::uint32_t* link = &island->first;
    for (Body* body : bodies) {
        body->island = island;
        *link = Occupy(*body, rank);
        link = &records[*link].next;
    }
    if (rank != FIXED_RANK) Wake(*island);
    Survey(*island);
    WakeSurveyed();
}

std::uint32_t Physics::Occupy(Body& body, std::uint64_t rank) {
    if (freeRecords.empty()) {
        freeRecords.push_back(static_cast<std::uint32_t>(records.size()));
        records.emplace_back();
    }
    const std::uint32_t index = freeRecords.back();
    freeRecords.pop_back();
    records[index] = {.footprint = body.MeasureFootprint(), .rank = rank, .body = &body};
    grid.Insert(index, records[index].footprint, rank);
    return index;
}

// Returns whether the island is still on the move.
bool Physics::Step(Island& island) {
    const glm::vec2 slide = island.Slide();
    const bool sliding = slide != glm::vec2(0);
    if (sliding) {
        Survey(island);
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
        support = Survey(island);
        island.knownSupport = support;
        island.supportKnown = above.empty();
    } else {
        above.clear();
    }
    const float levelBefore = island.level;
    island.FallOrRise(support);
    if (!sliding && island.level == levelBefore) return island.level != support;

    // Others may have moved a node since the last `Advance`, so the first step that moves it starts from where it is.
    const bool firstMove = !std::exchange(island.moved, true);
    if (firstMove) moved.push_back(&island);
    for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
        Record& record = records[index];
        record.footprint.bottom = island.level;
        if (firstMove) record.origin = glm::vec2(record.body->node.Position());
        record.origin += slide;
    }
    WakeSurveyed();
    return true;
}

// Returns the height at which the island would rest, and notes the islands that lie on it.
float Physics::Survey(const Island& island) {
    float support = groundLevel;
    above.clear();
    for (std::uint32_t index = island.first; index != NONE; index = records[index].next) {
        const Footprint& footprint = records[index].footprint;
        BeginSearch();
        grid.ForEachNear(footprint, island.rank, [&](std::uint32_t near) {
            Record& other = records[near];
            if (std::exchange(other.lastSearch, search) == search) return;
            const float top = other.footprint.Top();
            if (other.rank > island.rank) {
                if (footprint.Overlaps(other.footprint)) above.push_back(other.body->island.get());
            } else if (other.rank == FIXED_RANK) {
                // A support no higher than the highest so far changes nothing, so it is not tested.
                if (top > support && footprint.Overlaps(other.footprint)) support = top;
            } else if (footprint.Overlaps(other.footprint)) {
                support = std::max(support, top);
                other.body->island->supportKnown = false;  // Something lies on it now.
            }
        });
    }
    return support;
}

// A body is met at most once in each search, however many cells it shares with the searched one.
void Physics::BeginSearch() {
    if (++search != 0) return;
    for (Record& record : records) record.lastSearch = 0;
    search = 1;
}

void Physics::WakeSurveyed() {
    for (Island* island : above) Wake(*island);
}

void Physics::Wake(Island& island) {
    island.supportKnown = false;
    awake.try_emplace(island.rank, &island);
}

void Physics::MoveNodes() {
    for (Island* island : moved) {
        for (std::uint32_t index = island->first; index != NONE; index = records[index].next) {
            const Record& record = records[index];
            record.body->node.SetPosition({record.origin, island->level});
        }
        island->moved = false;
    }
    moved.clear();
}
