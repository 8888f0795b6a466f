#include "board_fixture.h"

namespace {

class Holding : public BoardTest {};

// What a drop reports comes in the order of the release: the held piece first and then its group, or the selection
// in its own order, each while it is still in hand; then what the drop made of it.
TEST_F(Holding, LettingGoReportsEachPieceBeforeTheDrop) {
    Start({13, 8});
    board.JoinRemotely({2, 2}, {4, 2}, {-0.5f, -0.3f});
    ASSERT_TRUE(board.Settle());
    player.ZoomOutToSeeAll();
    const auto name = [&](glm::ivec2 cell) { return board.PieceAt(cell)->Name(); };
    const PieceList group(board.PieceAt({3, 2})->Members().begin(), board.PieceAt({3, 2})->Members().end());
    ASSERT_EQ(group.size(), 3);

    const struct {
        const char* what;
        std::vector<glm::ivec2> selected;  // Each with its group.
        glm::ivec2 held;
    } cases[] = {
        {"a group held by its middle member", {}, {3, 2}},
        {"a selection held by its last piece", {{6, 6}, {4, 2}, {8, 3}}, {8, 3}},
    };
    for (const auto& [what, selected, held] : cases) {
        SCOPED_TRACE(what);
        for (const glm::ivec2 cell : selected) board.SelectPieceAndConnected(board.PieceAt(cell), false);
        std::vector<QString> expected;
        if (selected.empty()) {
            expected.push_back("released " + name(held) + " main");
            for (const Piece* member : group) {
                if (member != board.PieceAt(held)) expected.push_back("released " + member->Name());
            }
        } else {
            ASSERT_EQ(board.SelectedPieces().size(), 5);
            for (const Piece* piece : board.SelectedPieces()) {
                expected.push_back("released " + piece->Name() + (piece == board.PieceAt(held) ? " main" : ""));
            }
        }
        board.events.clear();
        const glm::vec2 from = player.OnScreen(board.PieceAt(held));
        player.Drag(from, from + glm::vec2(40, 30));
        const std::vector<QString> released(board.events.begin(), board.events.begin() + expected.size());
        EXPECT_EQ(released, expected);
        EXPECT_THAT(std::vector(board.events.begin() + expected.size(), board.events.end()),
                    testing::Contains("drop " + name(held)));
        board.DeselectAllPieces();
        ASSERT_TRUE(board.Settle());
    }
}

}  // namespace
