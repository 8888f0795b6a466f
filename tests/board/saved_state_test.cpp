/*
 * Checks the text that a board writes as its state, and that a broken text is refused without
 * spoiling the pieces. One real state is saved from a board with a joined group, a placed piece
 * and a box. Cut copies of it and hand-written texts are then read one after another by the same
 * board, set up anew for each.
 */
#include <cmath>

#include "board_fixture.h"

namespace {

class SavedState : public BoardTest {};

TEST_F(SavedState, AFreshBoardThatHasSettledListsNoPiece) {
    Start({50, 40});
    RunFrames(6 * 40);  // The periodic tidying has run too.
    EXPECT_EQ(board.StateToJSON(), R"({"width":50,"height":40,"scatterType":0,"defaultPlaced":false})");
}

TEST_F(SavedState, ADamagedStateIsRefusedAndLeavesEveryPieceSound) {
    Start({4, 3});
    board.ShowBox(true);
    board.JoinRemotely({2, 2}, {3, 2}, {-0.5f, -0.3f});
    board.PlacePieceAndConnected(board.PieceAt({1, 1}), false, true);
    ASSERT_TRUE(board.Settle());
    const QString saved = board.StateToJSON();
    // The cut texts are worth trying only if the whole one holds all three kinds of entry: a join,
    // a placed piece and the box.
    ASSERT_TRUE(saved.contains(R"("connected")") && saved.contains(R"("p":true)") && saved.contains(R"("box")"));

    // A name that the board knows, in a state of the right size, so that only the members beside
    // it can be refused.
    const QString loose = board.PieceAt({4, 3})->Name();
    const auto withPiece = [&](const QString& members) {
        return QString(R"({"width":4,"height":3,"pieces":[{"name":"%1",%2}]})").arg(loose, members);
    };
    const QStringList damaged = {
        // Cut short.
        saved.left(1),
        saved.left(saved.size() / 3),
        saved.left(saved.size() / 2),
        saved.chopped(1),
        // Of the wrong kind.
        "",
        "[]",
        R"("a state")",
        R"({"width":[4],"height":3})",
        R"({"width":4,"height":3,"pieces":"all"})",
        R"({"width":4,"height":3,"pieces":{"name":"11TL-1"}})",
        R"({"width":4,"height":3,"pieces":[7]})",
        withPiece(R"("x":"0.1","y":"0.1","z":"0.1","rot":"0","connected":"11TL-1")"),
        // Names that the board does not know.
        withPiece(R"("x":"0.1","y":"0.1","z":"0.1","rot":"0","connected":["99Z-9"])"),
        R"({"width":4,"height":3,"pieces":[{"name":"99Z-9","x":"0.1","y":"0.1","z":"0.1","rot":"0"}]})",
        // Numbers beyond any number.
        R"({"width":1e999,"height":3})",
        R"({"width":4,"height":3,"box":{"x":"0.1","y":"0.1","z":"0.1","rot":"NaN"}})",
        withPiece(R"("x":"0.1","y":"0.1","z":"0.1","rot":"NaN")"),
        withPiece(R"("x":"0.1","y":"0.1","z":"0.1","rot":"-1e999")"),
    };
    for (const QString& text : damaged) {
        SCOPED_TRACE(text.toStdString());
        // Whatever the text before left behind is gone, so a failure belongs to the text in the
        // trace.
        board.SetUp({4, 3});
        board.ShowBox(true);
        EXPECT_FALSE(board.JSONToState(text));
        // The pieces are looked at once they rest, so that a bad number which had started a
        // movement would show.
        ASSERT_TRUE(board.Settle());
        for (const Piece* piece : board.Pieces()) {
            EXPECT_TRUE(IsFinite(piece->Position()) && std::isfinite(piece->Turn())) << piece->Name().toStdString();
        }
        EXPECT_TRUE(std::isfinite(board.scene.boxObject.Turn()));
    }
}

}  // namespace
