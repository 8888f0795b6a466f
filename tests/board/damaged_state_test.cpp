// Damaged copies of a played board's state, as a broken disk or a faulty service could give them: the reader refuses
// or repairs each, and never leaves a board that is not whole.
#include <gtest/gtest.h>

#include <cmath>

#include "support/damage.h"
#include "support/simulated_player.h"
#include "support/test_board.h"

namespace {

constexpr unsigned SEED = 1229;
constexpr int COPIES = 300;

}  // namespace

TEST(DamagedStates, AreRefusedOrRepairedAndNeverBreakTheBoard) {
    TestBoard played;
    played.SetUp({13, 8});
    ASSERT_TRUE(played.Settle());
    SimulatedPlayer player{played, RunFrame};
    player.ZoomOutToSeeAll();
    for (int placed = 0; placed < 12 && player.PlaceOne(); ++placed) continue;
    // A loose group too, so that the state has connections to damage.
    played.JoinRemotely({6, 5}, {8, 6}, {0.3f, 0.2f});
    ASSERT_TRUE(played.Settle());
    const QString state = played.StateToJSON();
    ASSERT_TRUE(state.contains("\"pieces\""));

    TestBoard board;
    std::mt19937 random(SEED);
    int refused = 0;
    for (int copy = 0; copy < COPIES; ++copy) {
        board.SetUp({13, 8});
        const QString damaged = Damage(state, random);
        refused += !board.JSONToState(damaged);
        ASSERT_TRUE(IsWhole(board)) << damaged.toStdString();
    }
    // Both kinds are met: a cut-off text is refused, an odd value in one piece is mostly repaired.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, COPIES);

    board.SetUp({13, 8});
    EXPECT_TRUE(board.JSONToState(state));
    EXPECT_EQ(board.PiecesPlaced(), played.PiecesPlaced());
}
