#include "board_fixture.h"

namespace {

// Two devices: the played board, and a twin that learns of the play only through the replay operations.
class TwinBoards : public BoardTest {
protected:
    TwinBoards() {
        board.twin = &twin;
        twin.takesInput = false;
    }
    ~TwinBoards() override { board.twin = nullptr; }

    float Tolerance() const { return 0.4f / static_cast<float>(std::max(board.size.x, board.size.y)); }

    void ExpectAlike() {
        ASSERT_TRUE(board.Settle());
        ASSERT_TRUE(twin.Settle());
        ExpectSameLayout(board, twin, Tolerance());
    }

    // Turns the piece upright and drags it to where it fits its neighbour.
    void BringBeside(glm::ivec2 cell, glm::ivec2 neighborCell) {
        Piece* piece = board.PieceAt(cell);
        const Piece* neighbor = board.PieceAt(neighborCell);
        ASSERT_EQ(player.TopmostAt(piece), piece) << piece->Name().toStdString();
        player.Bring(piece, neighbor->Position() + TurnAboutZ(neighbor->Turn())(piece->slot - neighbor->slot));
        ASSERT_TRUE(piece->IsJoinedTo(neighbor)) << piece->Name().toStdString();
    }

    // Another device, which opens the state that the board writes.
    void ExpectRestoredAlike() {
        TestBoard restored;
        restored.takesInput = false;
        restored.SetUp(board.size);
        restored.ShowBox(board.scene.boxObject.IsActive());
        ASSERT_TRUE(restored.JSONToState(board.StateToJSON()));
        ASSERT_TRUE(restored.Settle());
        ExpectSameLayout(board, restored, Tolerance());
    }

    TestBoard twin;
};

// Groups made away from the mat, one of them through a member other than the piece dropped, a group that absorbs
// another, the box moved, a selection carried, and then the whole picture.
TEST_F(TwinBoards, EndAlikeAndRestoreAlikeOnASmallBoard) {
    Start({13, 8});
    for (TestBoard* each : Boards()) each->ShowBox(true);
    player.ZoomOutToSeeAll();
    player.Drag(player.OnScreen(&board.scene.boxObject), player.OnScreen({0.9f, -0.3f, 0.1f}));
    player.Bring(board.PieceAt({3, 2}), {-0.5f, -0.3f, 0});
    BringBeside({4, 2}, {3, 2});
    BringBeside({3, 3}, {3, 2});
    player.Bring(board.PieceAt({5, 2}), {0.2f, -0.35f, 0});
    board.events.clear();
    BringBeside({3, 2}, {5, 2});
    EXPECT_THAT(board.events, testing::Contains("snapped " + board.PieceAt({4, 2})->Name()));
    player.Bring(board.PieceAt({6, 3}), {0.5f, 0.3f, 0});
    BringBeside({5, 3}, {6, 3});
    BringBeside({5, 3}, {5, 2});
    ASSERT_EQ(board.PieceAt({3, 2})->Members().size(), 6);
    // Two loose pieces and the group, carried together.
    for (const glm::ivec2 cell : {glm::ivec2(1, 1), glm::ivec2(2, 1), glm::ivec2(3, 2)}) {
        board.SelectPieceAndConnected(board.PieceAt(cell), false);
    }
    const glm::vec3 groupBefore = board.PieceAt({3, 2})->Position();
    player.Drag(player.OnScreen(board.PieceAt({1, 1})), player.OnScreen({0.1f, 0.1f, 0.1f}));
    ASSERT_GT(FlatDistance(groupBefore, board.PieceAt({3, 2})->Position()), 0.5f);
    board.DeselectAllPieces();
    ExpectAlike();
    ExpectRestoredAlike();

    while (board.PiecesPlaced() < 60) ASSERT_TRUE(player.PlaceOne());
    ExpectAlike();
    ExpectRestoredAlike();

    ASSERT_TRUE(player.Solve());
    ExpectAlike();
    EXPECT_TRUE(twin.puzzleSolved);
}

TEST_F(TwinBoards, EndAlikeAndRestoreAlikeOnALargeBoard) {
    Start({50, 40});
    player.ZoomOutToSeeAll();
    // A pair, which joins a third piece through the member that is not dropped.
    player.Bring(board.PieceAt({30, 20}), {-0.5f, -0.3f, 0});
    BringBeside({31, 20}, {30, 20});
    player.Bring(board.PieceAt({32, 20}), {0.2f, -0.35f, 0});
    board.events.clear();
    BringBeside({30, 20}, {32, 20});
    EXPECT_THAT(board.events, testing::Contains("snapped " + board.PieceAt({31, 20})->Name()));
    // One piece placed on its own, then the three as a group beside it.
    player.Bring(board.PieceAt({33, 20}), board.PieceAt({33, 20})->slot);
    player.Bring(board.PieceAt({30, 20}), board.PieceAt({30, 20})->slot);
    // Another player laid this one in its place without placing it, and the player nudges it.
    Nudge(Lay({34, 20}, board.PieceAt({34, 20})->slot));
    ASSERT_EQ(board.PiecesPlaced(), 5);
    // Moves that follow each other faster than the twin's pieces fly.
    player.Bring(board.PieceAt({4, 5}), {-0.6f, 0.45f, 0});
    BringBeside({5, 5}, {4, 5});
    BringBeside({4, 6}, {4, 5});
    BringBeside({6, 5}, {5, 5});
    ExpectAlike();
    ExpectRestoredAlike();
}

// A state written while pieces are in the air holds where they come down and what their landings make of them, and
// leaves them flying: another player's drop into the place and one onto a neighbour, a group move, and a sort whose
// later flights still wait.
TEST_F(TwinBoards, AStateWrittenInFlightHoldsTheLandingsAndStopsNothing) {
    Start({13, 8});
    const glm::vec2 aside(-0.6f, 0.4f);
    Lay({3, 5}, aside);
    for (TestBoard* each : Boards()) {
        Piece* placed = each->PieceAt({6, 4});
        each->DuplicateMove(placed, placed->slot, 0, {}, true, {.connected = true, .inPlace = true}, 9);
        const Piece* left = each->PieceAt({3, 5});
        Piece* right = each->PieceAt({4, 5});
        each->DuplicateMove(right, glm::vec3(aside, 0.1f) + right->slot - left->slot, 0, {}, true,
                            {.connected = true, .connections{.left = true}}, 9);
        each->MoveGroupByDelta({0.4f, -0.2f, 0}, {each->PieceAt({8, 3}), each->PieceAt({9, 6})});
        each->DisplayMarker({-0.2f, -0.5f, TABLE_LEVEL});
        each->SortEdgesToMarker(nullptr);
    }
    RunFrames(3);

    std::vector<std::pair<glm::vec3, float>> shown;
    for (const Piece* piece : board.Pieces()) shown.emplace_back(piece->Position(), piece->Turn());
    const QString state = board.StateToJSON();
    for (size_t index = 0; index < shown.size(); ++index) {
        const Piece* piece = board.Pieces()[index];
        ASSERT_EQ(shown[index], std::pair(piece->Position(), piece->Turn())) << piece->Name().toStdString();
    }
    const auto waits = [](const Piece* piece) { return piece->flight && !piece->IsAirborne(); };
    ASSERT_TRUE(std::ranges::any_of(board.Pieces(), waits) && board.PieceAt({4, 5})->IsAirborne());
    ASSERT_TRUE(board.IsLoose(board.PieceAt({6, 4})));

    TestBoard restored;
    restored.SetUp(board.size);
    ASSERT_TRUE(restored.JSONToState(state));
    ASSERT_TRUE(restored.Settle());
    EXPECT_TRUE(restored.IsPiecePlaced(restored.PieceAt({6, 4})));
    EXPECT_TRUE(restored.PieceAt({4, 5})->IsJoinedTo(restored.PieceAt({3, 5})));
    ExpectAlike();
    ExpectSameLayout(board, restored, Tolerance());
    ExpectSameLayout(twin, restored, Tolerance());
}

// A group move of five groups reaches the two devices at different times, and the player takes hold of the last
// group while it still waits on one of them. Either way, its flight must land first, and join the lone piece there.
TEST_F(TwinBoards, AGroupMoveLandsBeforeAHoldWhicheverDeviceItReachesFirst) {
    for (const bool twinFirst : {false, true}) {
        SCOPED_TRACE(twinFirst ? "the twin moves first" : "the twin moves last");
        Start({13, 8});
        player.ZoomOutToSeeAll();
        const glm::vec3 offset(0, 0.5f, 0);
        player.Bring(board.PieceAt({5, 2}), {0.2f, 0.1f, 0});
        const Piece* lone = board.PieceAt({5, 2});
        player.Bring(board.PieceAt({3, 2}), lone->Position() + board.PieceAt({3, 2})->slot - lone->slot - offset);
        BringBeside({4, 2}, {3, 2});
        ExpectAlike();

        // Four pieces go first, so that the group waits for a few frames.
        const auto moveGroups = [&](TestBoard& each) {
            PieceList list;
            for (const int x : {1, 2, 3, 4}) list.push_back(each.PieceAt({x, 1}));
            list.push_back(each.PieceAt({3, 2}));
            each.MoveGroupByDelta(offset, list);
        };
        moveGroups(twinFirst ? twin : board);
        ASSERT_TRUE((twinFirst ? static_cast<TestBoard&>(twin) : board).Settle());
        moveGroups(twinFirst ? board : twin);
        player.Bring(board.PieceAt({3, 2}), {-0.4f, -0.2f, 0});
        ExpectAlike();
        EXPECT_TRUE(board.PieceAt({4, 2})->IsJoinedTo(lone));
    }
}

// The twin comes back to a group whose list it restored from a saved state, in another order than the board's. When
// two of the group's members each fit a neighbour, both boards join the same one.
TEST_F(TwinBoards, AGroupThatFitsThroughTwoMembersJoinsAlikeAfterARestore) {
    Start({13, 8});
    player.ZoomOutToSeeAll();
    player.Bring(board.PieceAt({3, 2}), {-0.5f, -0.3f, 0});
    BringBeside({4, 2}, {3, 2});
    BringBeside({5, 2}, {4, 2});
    // Two lone pieces lie where the first and the second member will fit them once the group has moved by `shift`.
    const glm::vec3 shift(0.3f, 0.2f, 0);
    for (const auto& [cell, member] :
         {std::pair(glm::ivec2(3, 3), glm::ivec2(3, 2)), std::pair(glm::ivec2(4, 1), glm::ivec2(4, 2))}) {
        const Piece* fitted = board.PieceAt(member);
        Lay(cell, fitted->Position() + board.PieceAt(cell)->slot - fitted->slot + shift);
    }
    twin.SetUp(board.size);
    ASSERT_TRUE(twin.JSONToState(board.StateToJSON()));
    ExpectAlike();

    Piece* dropped = board.PieceAt({5, 2});
    player.Bring(dropped, dropped->Position() + shift);
    ASSERT_EQ(dropped->Members().size(), 4);
    ExpectAlike();
}

}  // namespace
