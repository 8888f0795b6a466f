// A solver for flat things on a table. Bodies never tilt and are never pushed sideways: an overlap is resolved only
// upwards, so what nobody touches stays where it is. Which of two bodies goes up is decided by rank, not by height;
// by height, piles would climb for ever and thrown bodies would slide under others.
//
// A step reads the footprints and ranks of many bodies for each one that moves, so those live side by side in one
// table of records rather than with the nodes, and the nodes learn where their bodies went once per `Advance`, not
// once per step.
#pragma once

#include <map>
#include <memory_resource>
#include <span>

#include "engine/world/body_grid.h"

// It does not notice a node that others move: release the body again, or lift it.
class Physics {
public:
    static constexpr float GRAVITY = 9.81f;

    explicit Physics(float groundLevel) : groundLevel(groundLevel) {}

    // Takes every body out of the simulation. `bodySize` is about how wide most of the coming bodies are.
    void Reset(float bodySize);

    // Makes the body an immovable support, beneath everything that can move.
    void Fix(Body& body);
    // Lets the bodies go where their nodes are. They move as one, and come to rest on top of all earlier bodies.
    void Release(std::span<Body* const> bodies);
    // Like `Release`, but they keep the lowest rank among them, so what lay on any of them stays on top.
    void Join(std::span<Body* const> bodies);
    // Takes the body, and those that move as one with it, out of the simulation.
    void Lift(Body& body);

    // Sets a released body going. Friction starts after `airTime` seconds rather than on contact, so that where a
    // throw ends does not depend on what happens to lie beneath it.
    void Throw(Body& body, glm::vec3 velocity, float airTime);

    // Runs as many fixed steps as fit into the time that has passed.
    void Advance(double seconds);

    bool IsAtRest() const { return awake.empty(); }

private:
    static constexpr std::uint32_t NONE = ~std::uint32_t{0};

    // What the simulation knows of a body in it.
    struct Record {
        Footprint footprint;
        std::uint64_t rank = 0;
        glm::vec2 origin{0};  // Where the body's node lies while `Advance` moves it; the node catches up at the end.
        Body* body = nullptr;
        std::uint32_t next = NONE;  // The next body of its island.
        std::uint32_t lastSearch = 0;
    };

    void Enter(std::span<Body* const> bodies, std::uint64_t rank);
    std::uint32_t Occupy(Body& body, std::uint64_t rank);
    bool Step(Island& island);
    float Survey(const Island& island);
    void BeginSearch();
    void WakeSurveyed();
    void Wake(Island& island);
    void MoveNodes();

    float groundLevel;
    BodyGrid grid;
    std::vector<Record> records;
    std::vector<std::uint32_t> freeRecords;
    // Islands come and go from `awake` all the time; the pool keeps its nodes close together. It is by rank, so that
    // supports move before what lies on them.
    std::pmr::unsynchronized_pool_resource awakePool;
    std::pmr::map<std::uint64_t, Island*> awake{&awakePool};
    std::vector<Island*> above;  // What the latest survey found lying on its island.
    std::vector<Island*> moved;  // Islands whose nodes have yet to catch up.
    std::uint64_t topRank = 0;
    std::uint32_t search = 0;
    double timeOwed = 0;
};
