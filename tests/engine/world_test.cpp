/*
 * Checks the node tree's revision counter, the camera's projections, the solver that lets flat
 * bodies fall and stack, and ray hits on scaled and turned boxes. In the physics tests, bodies are
 * handed over with Release, moved by Advance until the solver is at rest, and then compared by
 * exact position. Stacking follows the order of release, a later body resting on the earlier ones
 * it overlaps, so the order of the Drop calls is part of what is expected.
 */
#include "engine/world/world.h"

#include <gtest/gtest.h>

#include <deque>
#include <glm/geometric.hpp>

#include "engine/world/physics.h"

namespace {

TEST(World, RevisionRisesOnlyWhenSomethingShownChanges) {
    World world;
    Node shelf("shelf", &world.root);
    Node book("book", &shelf);
    const auto changes = [&](auto&& action) {
        const auto before = world.Revision();
        action();
        return world.Revision() != before;
    };

    EXPECT_TRUE(changes([&] { book.SetLocalPosition({1, 0, 0}); }));
    EXPECT_FALSE(changes([&] { book.SetLocalPosition({1, 0, 0}); }));
    EXPECT_TRUE(changes([&] { world.camera.position.z += 1; }));
    EXPECT_TRUE(changes([&] { shelf.SetActive(false); }));
    // The book hangs under the inactive shelf, so its move shows nowhere; moving it to the root
    // brings it back into view and counts.
    EXPECT_FALSE(changes([&] { book.SetLocalPosition({2, 0, 0}); }));
    EXPECT_TRUE(changes([&] { book.SetParent(&world.root); }));
}

TEST(Camera, RaysAndMatricesAgreeAndScreenRightIsMinusX) {
    const Camera camera{.position = {0.3f, -1, 2}, .rotation = {-35, -180, 0}};
    const glm::vec2 screenPoint(1000, 200);

    const glm::vec3 point = camera.ScreenPointToRay(screenPoint).At(2);
    const glm::vec4 clip = camera.Projection() * camera.View() * glm::vec4(point, 1);

    EXPECT_LT(point.x, camera.position.x);
    EXPECT_LT(glm::distance(glm::vec2(camera.WorldToScreenPoint(point)), screenPoint), 0.01f);
    // Dividing by w gives -1 to 1, which is shifted to 0 to 1 and scaled to pixels. Y is not
    // flipped, so screen y grows upward as in clip space.
    EXPECT_LT(glm::distance((glm::vec2(clip) / clip.w + 1.0f) / 2.0f * camera.screenSize, screenPoint), 0.01f);
}

class FlatPhysics : public testing::Test {
public:
    static constexpr float THICKNESS = 0.01f;

    struct Tile {
        Node node;
        Body body{node};
    };

    // Bounds start at z = 0, so a tile's height is that of its underside: 0 on the table,
    // THICKNESS on one other tile. The tile is placed before Release, and the returned reference
    // stays valid through later drops because a deque does not move its elements when it grows at
    // the end.
    Tile& Drop(glm::vec3 position, float turn = 0) {
        Tile& tile = tiles.emplace_back();
        tile.body.bounds = {{-0.1f, -0.1f, 0}, {0.1f, 0.1f, THICKNESS}};
        tile.node.SetPosition(position);
        tile.node.SetLocalRotation({0, 0, turn});
        physics.Release(std::array{&tile.body});
        return tile;
    }

    // Gives up after 1000 frames, a simulated time of 25 at the default step. A failed ASSERT
    // leaves only this method; the calling test goes on.
    void Settle(double frameTime = 0.025) {
        for (int frame = 0; frame < 1000 && !physics.IsAtRest(); ++frame) physics.Advance(frameTime);
        ASSERT_TRUE(physics.IsAtRest());
    }

    std::deque<Tile> tiles;
    Physics physics{0};
};

TEST_F(FlatPhysics, LaterBodiesRestOnEarlierOnesAndFallWhenThoseAreLifted) {
    Tile& first = Drop({0, 0, 0.5f});
    Tile& second = Drop({0.15f, 0, -0.02f});
    // Turned by 45 degrees, this tile reaches 0.1 towards the first one's corner, which is 0.14
    // away, so they do not touch, though upright boxes around both would overlap.
    Tile& offTheCorner = Drop({-0.2f, -0.2f, 0.1f}, 45);
    Settle();
    EXPECT_EQ(first.node.Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(second.node.Position(), glm::vec3(0.15f, 0, THICKNESS));
    EXPECT_EQ(offTheCorner.node.Position().z, 0);

    physics.Lift(first.body);
    Settle();
    EXPECT_EQ(second.node.Position().z, 0);
}

TEST_F(FlatPhysics, JoiningLeavesOnTopWhatLayOnTop) {
    Tile& anchor = Drop({0, 0, 0});
    Tile& rider = Drop({0, 0, 0});
    Tile& newcomer = Drop({0.2f, 0, 0});
    // The rider was released after the anchor but before the newcomer. The group must keep the
    // anchor's place below the rider and not take the newcomer's later one.
    physics.Join(std::array{&newcomer.body, &anchor.body});
    Settle();
    EXPECT_EQ(anchor.node.Position().z, 0);
    EXPECT_EQ(rider.node.Position().z, THICKNESS);
}

TEST_F(FlatPhysics, AThrowEndsAtOneSpotWhateverTheFrameRateAndWhatLiesBeneath) {
    Tile& overBareTable = Drop({0, 5, 0.1f});
    physics.Throw(overBareTable.body, {4, 0, -0.3f}, 0.1f);
    Settle(0.007);

    // Tiles 0.1 apart and 0.2 wide overlap by half, so the pile climbs like a stair. The second
    // throw also starts lower and runs with steps about 14 times longer, yet its final x must
    // equal the first one's exactly.
    for (int i = 0; i < 20; ++i) Drop({0.1f * i, 0, 0});
    Tile& overPile = Drop({0, 0, 0.02f});
    physics.Throw(overPile.body, {4, 0, -0.3f}, 0.1f);
    Settle(0.1);

    EXPECT_GT(overPile.node.Position().x, 0.5f);
    EXPECT_EQ(overPile.node.Position().x, overBareTable.node.Position().x);
    EXPECT_GT(overPile.node.Position().z, THICKNESS);
}

TEST_F(FlatPhysics, WhatIsDroppedOntoAFallingBodyFollowsItDown) {
    Tile& falling = Drop({0, 0, 1});
    for (int frame = 0; frame < 4; ++frame) physics.Advance(0.025);
    Tile& onTop = Drop({0.05f, 0, 1.5f});
    for (int frame = 0; frame < 8; ++frame) physics.Advance(0.025);
    Tile& later = Drop({-0.05f, 0, 2});
    Settle();
    EXPECT_EQ(falling.node.Position().z, 0);
    EXPECT_EQ(onTop.node.Position().z, THICKNESS);
    EXPECT_EQ(later.node.Position().z, 2 * THICKNESS);
}

TEST_F(FlatPhysics, WhatLandsWhereAThrowEndedRestsOnTheThrownBody) {
    Tile& thrown = Drop({0, 0, 0});
    physics.Throw(thrown.body, {12, 7, -0.3f}, 0.2f);
    Settle();
    const glm::vec3 end = thrown.node.Position();
    ASSERT_GT(glm::length(glm::vec2(end)), 3);  // Across several cells.
    // The solver finds the thrown body here only if it tracks it by where it ended, not by where
    // it was released.
    const Tile& landing = Drop(end + glm::vec3(0.05f, 0.05f, 0.2f));
    Settle();
    EXPECT_EQ(landing.node.Position().z, THICKNESS);
}

// A fresh solver has no room for a group's records, and makes it while the group comes in.
TEST_F(FlatPhysics, EveryBodyOfAGroupLetGoAtOnceFallsWithIt) {
    std::array<Body*, 5> group{};
    for (int index = 0; index < 5; ++index) {
        Tile& tile = tiles.emplace_back();
        tile.body.bounds = {{-0.1f, -0.1f, 0}, {0.1f, 0.1f, THICKNESS}};
        // Tiles 0.2 wide and 0.2 apart only touch, so none carries another and all reach 0.
        tile.node.SetPosition({0.2f * index, 0, 0.5f});
        group[index] = &tile.body;
    }
    physics.Release(group);
    Settle();
    for (const Tile& tile : tiles) EXPECT_EQ(tile.node.Position().z, 0);
}

// The falling body has long since looked around it when the other arrives beneath it.
TEST_F(FlatPhysics, WhatSlidesBeneathAFallingBodyCatchesIt) {
    // A rehearsal at y = 5, out of the way, tells where such a throw ends; the slider then repeats
    // it from y = 0.
    Tile& alone = Drop({0, 5, 0});
    physics.Throw(alone.body, {4, 0, 0}, 0);
    Settle();
    const glm::vec3 end = alone.node.Position() - glm::vec3(0, 5, 0);
    ASSERT_GT(end.x, 0.5f);

    Tile& slider = Drop({0, 0, 0});
    Tile& falling = Drop(end + glm::vec3(0, 0, 5));
    for (int frame = 0; frame < 4; ++frame) physics.Advance(0.025);
    physics.Throw(slider.body, {4, 0, 0}, 0);
    Settle();
    EXPECT_EQ(slider.node.Position(), end);
    EXPECT_EQ(falling.node.Position(), end + glm::vec3(0, 0, THICKNESS));
}

// Tiles much smaller than a cell crowd each cell far beyond what it holds by itself, and leave it in any order.
// The grid's cells are a unit wide while no reset says otherwise.
TEST_F(FlatPhysics, WhatRemainsOfACrowdedLayerStillCarriesWhatLiesOnIt) {
    constexpr int SIDE = 8;
    constexpr float SPACING = 0.25f;  // Apart in each layer, and each tile of the top layer lies on four beneath.
    constexpr float WIDTH = 0.2f;
    constexpr float FAR_AWAY = 128;  // Where the grid, which wraps around, gives the same cells another name.
    std::vector<Tile*> bottom;
    std::vector<Tile*> top;
    for (int y = 0; y < SIDE; ++y) {
        // These share cells with the layers near the origin, yet must carry nothing there: a
        // shared cell is no overlap.
        for (int x = 0; x < SIDE; ++x) Drop({FAR_AWAY + x * SPACING, y * SPACING, 0});
    }
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) bottom.push_back(&Drop({x * SPACING, y * SPACING, 0}));
    }
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) top.push_back(&Drop({(x + 0.5f) * SPACING, (y + 0.5f) * SPACING, 0.5f}));
    }
    Settle();
    for (const Tile* tile : top) EXPECT_EQ(tile->node.Position().z, THICKNESS);

    const Tile* kept = bottom[3 * SIDE + 5];
    for (int step = 0; step < SIDE * SIDE; ++step) {
        // 37 and 64 have no common factor, so the steps visit every index once: 0, 37, 10, 47 and
        // so on.
        Tile* tile = bottom[(step * 37) % (SIDE * SIDE)];  // An order unlike the one they came in.
        if (tile != kept) physics.Lift(tile->body);
    }
    Settle();
    for (const Tile* tile : top) {
        const glm::vec2 apart = glm::abs(glm::vec2(tile->node.Position() - kept->node.Position()));
        // The kept tile is at x = 1.25, y = 0.75. The four top tiles around it are 0.125 away on
        // both axes and stay up; the next are 0.375 away on some axis, beyond WIDTH, and fall to
        // the table.
        const bool onKept = apart.x < WIDTH && apart.y < WIDTH;
        EXPECT_EQ(tile->node.Position().z, onKept ? THICKNESS : 0)
            << tile->node.Position().x << ", " << tile->node.Position().y;
    }
}

// Renumbering is only about memory: a world renumbered between any two of its steps, with some bodies gone and a group
// among the rest, moves on exactly as one left alone.
TEST(FlatPhysicsRenumbering, ChangesNoStep) {
    struct World {
        std::deque<FlatPhysics::Tile> tiles;
        Physics physics{0};

        void Drop(glm::vec3 position) {
            FlatPhysics::Tile& tile = tiles.emplace_back();
            tile.body.bounds = {{-0.1f, -0.1f, 0}, {0.1f, 0.1f, FlatPhysics::THICKNESS}};
            tile.node.SetPosition(position);
            physics.Release(std::array{&tile.body});
        }
    };
    World plain;
    World renumbered;
    const auto both = [&](auto&& act) {
        act(plain);
        act(renumbered);
    };
    both([](World& world) {
        world.physics.Reset(0.2f);
        for (int index = 0; index < 40; ++index) {
            // 13 and 11 have no common factor, so the 40 tiles get 40 different spots, and tiles
            // two apart in the order mostly overlap.
            world.Drop({(index * 7 % 13) * 0.13f - 0.8f, (index * 5 % 11) * 0.11f - 0.6f, 0.02f * index});
        }
        world.physics.Lift(world.tiles[3].body);
        world.physics.Lift(world.tiles[17].body);
        world.physics.Join(std::array{&world.tiles[5].body, &world.tiles[30].body, &world.tiles[12].body});
        world.physics.Throw(world.tiles[5].body, {2, -1, 0.5f}, 0.3f);
    });
    for (int frame = 0; frame < 200; ++frame) {
        // Frames 0, 7, 14, 21, 28 and so on, so one renumbering falls between the lift of a group
        // member at 20 and the drop at 25.
        if (frame % 7 == 0) renumbered.physics.Renumber();
        if (frame == 20) both([](World& world) { world.physics.Lift(world.tiles[30].body); });
        if (frame == 25) both([](World& world) { world.Drop({0, 0, 0.3f}); });
        both([](World& world) { world.physics.Advance(0.025); });
    }
    ASSERT_TRUE(plain.physics.IsAtRest());
    EXPECT_TRUE(renumbered.physics.IsAtRest());
    for (std::size_t index = 0; index < plain.tiles.size(); ++index) {
        EXPECT_EQ(renumbered.tiles[index].node.Position(), plain.tiles[index].node.Position()) << index;
    }
}

// The quick test that most rays fail must never turn one away that hits the box, however the body and its parent are
// scaled and turned.
TEST(BodyRaycast, HitsWhatTheBoxIsHitByWhereverTheRayPasses) {
    Node parent;
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation({10, 0, 30});
    parent.SetLocalScale({2, 0.5f, 3});
    Node node("", &parent);
    node.SetLocalPosition({0.4f, -0.2f, 0.1f});
    node.SetLocalRotation({0, 0, 75});
    node.SetLocalScale({0.3f, 1.7f, 0.2f});
    Body body(node);
    body.bounds = {{-1, -0.5f, 0}, {0.2f, 0.6f, 0.3f}};

    const Bounds around = body.WorldBounds();
    int hits = 0;
    int misses = 0;
    for (int x = -12; x <= 12; ++x) {
        for (int y = -12; y <= 12; ++y) {
            const glm::vec3 target = around.Center() + glm::vec3(x, y, 0) * around.Size() / 16.0f;
            // The origins lie high above, off to one side, and just under the target, where the
            // ray points straight up with zero x and y and may start inside the box.
            for (const glm::vec3 origin : {glm::vec3(0, 0, 20), glm::vec3(-9, 4, 1), target - glm::vec3(0, 0, 0.01f)}) {
                const Ray ray{origin, (target - origin) * 0.37f};
                // The full test in the node's local space is the yardstick; comparing the
                // optionals checks both hit or miss and the distance itself.
                const std::optional<float> exact = ray.Transformed(node.WorldToLocal()).DistanceTo(body.bounds);
                EXPECT_EQ(body.Raycast(ray), exact) << x << ", " << y;
                ++(exact ? hits : misses);
            }
        }
    }
    // A grid that only hit or only missed would prove little, so both must be common.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

}  // namespace
