/*
 * Plays puzzles to the end by mouse, by touch and by the call that finishes them, and sets a board
 * up again in the middle of play. Input comes from the player helper or as raw touches, frames run
 * when a test asks for them, and ExpectFinishedPicture judges the end of the first three tests.
 * The last one works on the board directly and looks for remains of the play before.
 */
#include "board_fixture.h"

namespace {

class Solving : public BoardTest {
protected:
    // A failed ASSERT in here ends this helper but not the test that called it.
    void ExpectFinishedPicture() {
        ASSERT_TRUE(board.Settle());
        EXPECT_EQ(board.Count("solved"), 1);
        // Every pair of neighbours is joined. On a 4 by 3 board that is 3 * 3 = 9 joins along the
        // rows and 4 * 2 = 8 along the columns, and 2 * 12 - 4 - 3 gives the same 17.
        EXPECT_EQ(board.CountConnections(), 2 * board.PieceCount() - board.size.x - board.size.y);
        for (const Piece* piece : board.Pieces()) {
            EXPECT_EQ(piece->Position(), piece->slot) << piece->Name();
            EXPECT_EQ(piece->Turn(), 0) << piece->Name();
        }
    }

    // Feeds one phase for the given fingers and runs one frame, so that phases fed by separate
    // calls reach the board in separate frames.
    void Touches(Touch::Phase phase, std::map<int, glm::vec2> fingers) {
        for (const auto& [finger, position] : fingers) Input::FeedTouch(finger, phase, position);
        RunFrame();
    }

    void Pinch(float fromReach, float toReach) {
        const auto fingers = [](float reach) {
            return std::map<int, glm::vec2>{{0, SCREEN_MIDDLE - glm::vec2(reach, 0)},
                                            {1, SCREEN_MIDDLE + glm::vec2(reach, 0)}};
        };
        Touches(Touch::Phase::Began, fingers(fromReach));
        Touches(Touch::Phase::Moved, fingers(toReach));
        Touches(Touch::Phase::Ended, fingers(toReach));
        RunFrames(20);
    }

    // One finger holds the piece while a second, circling it, turns it upright; then the first carries it home.
    void PlaceByTouch(Piece* piece) {
        const glm::vec2 grip = player.OnScreen(piece);
        const auto secondFinger = [&](float degrees) { return grip + glm::vec2(TurnAboutZ(degrees)({80, 0, 0})); };
        // The piece turns three times as far as the finger circles: for a piece at 90 degrees the
        // finger goes to 30, and the piece ends at 0.
        const glm::vec2 turned = secondFinger(SignedAngle(piece->Turn()) / 3);
        Touches(Touch::Phase::Began, {{0, grip}});
        Touches(Touch::Phase::Began, {{1, secondFinger(0)}});
        Touches(Touch::Phase::Moved, {{1, turned}});
        Touches(Touch::Phase::Ended, {{1, turned}});
        RunFrame();
        EXPECT_NEAR(SignedAngle(piece->Turn()), 0, 0.1f);

        // Where the finger that took hold at the grip must be for the piece to lie in its slot.
        const glm::vec2 home = player.PointerFor(piece, piece->slot, grip);
        Touches(Touch::Phase::Moved, {{0, home}});
        RunFrames(9);
        Touches(Touch::Phase::Ended, {{0, home}});
        RunFrame();
    }
};

TEST_F(Solving, WithTheMouseAlone) {
    for (const glm::ivec2 size : {glm::ivec2(4, 3), glm::ivec2(13, 8)}) {
        Start(size);
        board.ShowBox(true);
        ASSERT_TRUE(player.Solve());
        ExpectFinishedPicture();
    }
}

TEST_F(Solving, ByTouchAlone) {
    Start({4, 3});
    Pinch(100, 50);
    ASSERT_FLOAT_EQ(board.view.ZoomDistance(), 4.4f);

    // A piece under another cannot be gripped, so it is passed over and gets its chance in a later
    // round, when the one above it may have gone home.
    for (int round = 0; round < 4; ++round) {
        for (Piece* piece : board.Pieces()) {
            if (player.TopmostAt(piece) == piece) PlaceByTouch(piece);
        }
    }
    ExpectFinishedPicture();
}

TEST_F(Solving, FinishingPlacesEveryPieceWhateverItWasDoing) {
    Start({6, 5});
    // By the time the puzzle is completed, some pieces are joined away from their slots, one is
    // reserved for another player, one was sent off by a remote move and one is held by the mouse.
    board.JoinRemotely({1, 1}, {3, 2}, {-0.5f, -0.3f});
    board.ReservePiece(board.PieceAt({6, 5}), "Ada", true);
    board.DuplicateMove(board.PieceAt({5, 5}), {7, 7, 0.1f}, 90, {}, true, {}, 9);
    player.Press(player.OnScreen(board.PieceAt({2, 2})));
    ASSERT_TRUE(board.ActivePiece());

    board.CompletePuzzle();
    // The mouse still has its button down from before. Moving and releasing it now must not pull
    // the piece out of the picture.
    player.MoveTo({300, 300});
    player.Release();
    RunFrames(11 * 40);

    ExpectFinishedPicture();
    // One event for each of the 6 * 5 pieces, so none is placed twice.
    EXPECT_EQ(board.Count("placed"), 30);
    EXPECT_TRUE(board.nameTags.empty());
}

// A board set up again ends what the one before was doing, and its pieces that the new one does not use stay out of
// every operation, even when another device or an old state still names them.
TEST_F(Solving, SettingUpAgainEndsThePlayBeforeAndRetiresTheUnusedPieces) {
    Start({6, 5});
    board.JoinRemotely({5, 5}, {6, 5}, {-0.5f, -0.3f});
    ASSERT_TRUE(board.Settle());
    // Column 6 and row 5 do not exist on the 4 by 3 board that follows, while the next two cells
    // do.
    Piece* retired = board.PieceAt({6, 5});
    Piece* reserved = board.PieceAt({1, 1});
    Piece* flying = board.PieceAt({2, 2});
    board.ReservePiece(reserved, "Ada", true);
    board.SendPiece(flying, {.offset{0.5f, 0.5f, 0}, .delay = 1});
    board.DisplayMarker({0, 0, TABLE_LEVEL});
    ASSERT_TRUE(board.IsReserved(reserved) && flying->flight && board.GetMarkerObject());

    board.SetUp({4, 3});
    for (Piece* piece : board.Pieces()) {
        EXPECT_FALSE(board.IsReserved(piece) || piece->flight) << piece->Name().toStdString();
    }
    // The loop above sees the pieces of the new board. These are the very pieces that were
    // reserved and flying before.
    EXPECT_FALSE(board.IsReserved(reserved) || flying->flight);
    EXPECT_EQ(board.GetMarkerObject(), nullptr);
    EXPECT_TRUE(board.nameTags.empty());
    ASSERT_TRUE(board.Settle());

    // Taken once the board is at rest, so that any later difference comes from the four calls
    // below.
    const glm::vec3 before = retired->Position();
    board.DuplicateMove(retired, {0.1f, 0.1f, 0.1f}, 0, {}, true, {}, 9);
    board.ReservePiece(retired, "Ada", true);
    board.SendPiece(retired, {.offset{0.5f, 0.5f, 0}});
    board.PlacePieceAndConnected(retired, false, true);
    EXPECT_TRUE(board.Settle());
    EXPECT_EQ(retired->Position(), before);
    EXPECT_FALSE(board.IsLoose(retired) || board.IsPiecePlaced(retired) || board.IsReserved(retired));
    EXPECT_EQ(board.PiecesPlaced(), 0);

    // Of the right size, so that only the name can refuse it.
    const QString naming =
        QString(R"({"width":4,"height":3,"pieces":[{"name":"%1","x":"0.1","y":"0.1","z":"0.1","rot":"0"}]})");
    EXPECT_FALSE(board.JSONToState(naming.arg(retired->Name())));
    EXPECT_FALSE(board.IsLoose(retired) || board.IsPiecePlaced(retired));
}

}  // namespace
