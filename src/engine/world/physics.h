// A solver for flat things on a table. Bodies never tilt and are never pushed sideways: an overlap is resolved only
// upwards, so what nobody touches stays where it is. Which of two bodies goes up is decided by rank, not by height;
// by height, piles would climb for ever and thrown bodies would slide under others.
//
// A step reads the footprints and ranks of many bodies for each one that moves, so those live side by side in one
// table of records rather than with the nodes, and the nodes learn where their bodies went once per `Advance`, not
// once per step.
#pragma once

#include <span>

#include "engine/world/body_grid.h"

// It does not notice a node that others move: release the body again, or lift it.
class Physics {
public:
    static constexpr float GRAVITY = 9.81f;

    explicit Physics(float groundLevel) : groundLevel(groundLevel) {}

    // Takes every body out of the simulation. `bodySize` is about how wide most of the coming bodies are.
    void Reset(float bodySize);
    // Numbers the bodies anew in the order in which they lie on the table, so that a step reads neighbours from
    // nearby memory, and the islands in the order in which a step walks them. Nothing else changes; it pays after
    // many bodies have come in, as when a board is set up.
    void Renumber();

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

    bool IsAtRest() const { return awakeCount == 0; }

private:
    static constexpr std::uint32_t NONE = ~std::uint32_t{0};

    // Bodies that move as one.
    struct Island {
        std::uint32_t first = NONE;  // The record of its first body; the records link the others in their order.
        std::uint64_t rank = 0;
        float level = 0;
        glm::vec3 velocity{0};
        float airTime = 0;
        bool moved = false;  // Its nodes have yet to catch up.
        bool slid = false;   // Since the last `Advance`: its records' origins say where its nodes go.
        bool awake = false;
        std::uint32_t wakeTicket = 0;  // That of its entry among the awake; older entries are left over from a lift.
        // The support that the latest survey found, while nothing can have changed beneath the island since and
        // nothing lay on it then: whatever changes beneath it wakes it, and whatever comes to lie on it finds it in a
        // survey.
        float knownSupport = 0;
        bool supportKnown = false;

        glm::vec2 Slide();
        void FallOrRise(float support);
    };
    // What the simulation knows of a body in it. One fills a cache line, so that a neighbour costs one read.
    // The body itself, read far less often, is in a table of its own.
    struct alignas(64) Record {
        Footprint footprint;
        std::uint64_t rank = 0;
        glm::vec2 origin{0};  // Where the body's node lies while `Advance` slides it; the node catches up at the end.
        std::uint32_t island = NONE;  // None while the record is free.
        std::uint32_t next = NONE;    // The next body of its island.
    };
    static_assert(sizeof(Record) == 64);

    void Enter(std::span<Body* const> bodies, std::uint64_t rank);
    std::uint32_t Occupy(Body& body, std::uint32_t island);
    bool Step(std::uint32_t island);
    float Survey(std::uint32_t island);
    std::span<const std::uint32_t> Neighbours(std::uint32_t record, std::uint64_t rank);
    void BeginSearch();
    void WakeSurveyed();
    void Wake(std::uint32_t island);
    void MoveNodes();
    std::uint32_t CellAt(float coordinate) const;

    float groundLevel;
    BodyGrid grid;
    std::vector<Record> records;
    std::vector<Body*> bodies;              // By record.
    std::vector<std::uint32_t> lastSearch;  // By record: the search that last met it.
    // What a search of the grid found near each record, kept until the grid changes: a body that only falls meets
    // the same neighbours step after step, and is spared the search.
    struct Nearby {
        std::uint64_t edits = ~std::uint64_t{0};  // The grid's count of edits when the list was made.
        std::uint32_t start = 0;                  // In `neighbours`.
        std::uint32_t count = 0;
    };
    std::vector<Nearby> nearby;  // By record.
    std::vector<std::uint32_t> neighbours;
    std::uint64_t neighbourEdits = ~std::uint64_t{0};
    std::vector<std::uint32_t> freeRecords;
    // Islands are addressed by number, so that a survey reaches one without following the body.
    std::vector<Island> islands;
    std::vector<std::uint32_t> freeIslands;
    // The islands to step, by rank, so that supports move before what lies on them. A step walks them in one pass,
    // with those woken since, and a lifted island's entry is passed over then rather than searched for.
    struct Awake {
        std::uint64_t rank;
        std::uint32_t island;
        std::uint32_t ticket;

        bool operator>(const Awake& other) const { return rank > other.rank; }
    };
    std::vector<Awake> awake;       // By rank.
    std::vector<Awake> woken;       // A heap, lowest rank on top.
    std::vector<Awake> stillAwake;  // The next `awake`, while a step makes it.
    std::uint32_t awakeCount = 0;
    std::uint32_t lastTicket = 0;
    std::vector<std::uint32_t> above;  // What the latest survey found lying on its island.
    std::vector<std::uint32_t> moved;  // Islands whose nodes have yet to catch up.
    float cellSize = 1;
    std::uint64_t topRank = 0;
    std::uint32_t search = 0;
    double timeOwed = 0;
};
