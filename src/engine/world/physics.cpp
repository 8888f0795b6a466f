#include "engine/world/physics.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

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
    std::vector<Body*> bodies;
    std::uint64_t rank = FIXED_RANK;
    float level = 0;
    glm::vec3 velocity{0};
    float airTime = 0;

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
    for (Body* body : grid.Reset(bodySize)) body->island.reset();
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
    for (Body* member : island->bodies) {
        grid.Remove(*member);
        member->island.reset();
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
}

void Physics::Enter(std::span<Body* const> bodies, std::uint64_t rank) {
    for (Body* body : bodies) Lift(*body);
    const auto island = std::make_shared<Island>();
    island->bodies.assign(bodies.begin(), bodies.end());
    island->rank = rank;
    island->level = bodies.front()->node.Position().z;
    for (Body* body : bodies) {
        body->island = island;
        body->MeasureFootprint();
        grid.Insert(*body);
    }
    if (rank != FIXED_RANK) Wake(*island);
    Survey(*island);
    WakeSurveyed();
}

// Returns whether the island is still on the move.
bool Physics::Step(Island& island) {
    const glm::vec2 slide = island.Slide();
    const bool sliding = slide != glm::vec2(0);
    if (sliding) {
        Survey(island);
        WakeSurveyed();
        for (Body* body : island.bodies) {
            grid.Remove(*body);
            body->footprint.centre += slide;
            grid.Insert(*body);
        }
    }

    const float support = Survey(island);
    const float levelBefore = island.level;
    island.FallOrRise(support);
    if (!sliding && island.level == levelBefore) return island.level != support;

    for (Body* body : island.bodies) {
        body->footprint.bottom = island.level;
        body->node.SetPosition({glm::vec2(body->node.Position()) + slide, island.level});
    }
    WakeSurveyed();
    return true;
}

// Returns the height at which the island would rest, and notes the islands that lie on it.
float Physics::Survey(const Island& island) {
    float support = groundLevel;
    above.clear();
    for (const Body* body : island.bodies) {
        grid.ForEachNear(*body, [&](const Body& other) {
            if (other.island->rank == island.rank || !body->footprint.Overlaps(other.footprint)) return;
            if (other.island->rank > island.rank) {
                above.push_back(other.island.get());
            } else {
                support = std::max(support, other.footprint.Top());
            }
        });
    }
    return support;
}

void Physics::WakeSurveyed() {
    for (Island* island : above) Wake(*island);
}

void Physics::Wake(Island& island) { awake.try_emplace(island.rank, &island); }
