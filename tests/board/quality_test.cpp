/*
 * Checks how the chosen graphics quality reaches a board: what automatic mode starts with and
 * gives up when frames are slow, how manual choices are kept for a later board, and where the
 * camera focuses. The tests make a choice, open a puzzle, run frames and then read the settings of
 * the board's world. Memory size and preferences are shared by the process, so the fixture puts
 * them back.
 */
#include "board_fixture.h"
#include "engine/core/preferences.h"
#include "support/captured_log.h"

namespace {

using Mode = JigsawPuzzle::GraphicsQualityMode;

class Quality : public BoardTest {
protected:
    ~Quality() override {
        Preferences::Load({});
        Screen::systemMemoryMegabytes = memory;
    }

    void Choose(Mode mode, int cap = 40) {
        board.SetGraphicsQuality(mode, cap, true, true, true, true, true, true, true, true);
    }

    // Read when the fixture is built, before a test can change it, so that the destructor can
    // restore it.
    const int memory = Screen::systemMemoryMegabytes;
    GraphicsSettings& graphics = board.scene.world.graphics;
};

TEST_F(Quality, AutomaticModeStartsFromWhatTheMemoryAllows) {
    // The two sizes lie on either side of the limit: 2048 still gets the best, 2047 does not.
    for (const auto& [megabytes, best] : {std::pair(2048, true), std::pair(2047, false)}) {
        Screen::systemMemoryMegabytes = megabytes;
        Choose(Mode::AUTO, -1);
        board.SetUp({3, 3});
        EXPECT_EQ(board.UseSimplePieces(), !best);
        RunFrames(11);
        EXPECT_EQ(graphics.depthOfField && graphics.motionBlur && graphics.ambientOcclusion, best);
        EXPECT_EQ(graphics.qualityLevel, best ? HIGHEST_QUALITY_LEVEL : 0);
        // Choose turns every switch on, yet automatic mode is expected to leave this one off, and
        // to run at 40 frames although the cap given is -1.
        EXPECT_FALSE(graphics.verticalSync);
        EXPECT_NEAR(board.GetFrameRate(), 40, 0.01);
    }
}

TEST_F(Quality, AutomaticModeGivesUpOneThingEveryFiveSlowSeconds) {
    board.SetUp({3, 3});
    // Starts after the setup, so that lines logged there do not count.
    const CapturedLog log;
    const auto play = [&](int framesPerSecond, int seconds) {
        // The time is simulated: each frame is told how long it lasted, so 60 seconds do not take
        // a minute.
        for (int frame = 0; frame < framesPerSecond * seconds; ++frame) Frame::Run(1.0 / framesPerSecond);
    };
    // 31 frames a second is just fast enough to lose nothing, and 29 is too slow.
    play(31, 20);
    EXPECT_THAT(log.lines, testing::IsEmpty());
    play(29, 9);
    EXPECT_EQ(log.lines.size(), 2);
    // Far longer than the six remaining steps need, so the exact list also shows that nothing
    // follows the last one.
    play(29, 60);
    EXPECT_THAT(log.lines, testing::ElementsAre("Turning off depth of field", "Turning off motion blur",
                                                "Turning off vignette", "Turning off post process layer",
                                                "Turning off ambient occlusion", "Decreasing quality level from 3",
                                                "Decreasing quality level from 2", "Decreasing quality level from 1"));
}

TEST_F(Quality, ManualChoicesAreKeptAndWaitForAPuzzle) {
    board.SetGraphicsQuality(Mode::MANUAL, 75, false, false, true, true, false, false, false, true);
    // No puzzle is open yet, so the settings must still equal those of a fresh board.
    EXPECT_EQ(graphics, TestBoard().scene.world.graphics);

    // This board is never told the choice itself; it can only find what the first one left behind.
    TestBoard restarted;
    RunFrame();
    restarted.SetUp({3, 3});
    // The focal length is copied from the board under test, which takes it out of the comparison.
    // Fields not named here must have their defaults.
    EXPECT_EQ(restarted.scene.world.graphics,
              (GraphicsSettings{.focalLength = restarted.scene.world.graphics.focalLength,
                                .ambientOcclusion = true,
                                .postProcessLayer = true,
                                .qualityLevel = 0,
                                .multiSamples = 0,
                                .verticalSync = true}));
    EXPECT_TRUE(restarted.UseSimplePieces());
    EXPECT_EQ(Frame::targetRate, 75);
}

TEST_F(Quality, ANewChoiceReachesAnOpenBoardAndOutlastsTheAutomaticStart) {
    board.SetUp({3, 3});
    // Chosen right after the setup, while the automatic start may still be due. The 20 frames give
    // it time to overwrite the choice, which it must not do.
    Choose(Mode::FASTEST);
    RunFrames(20);
    EXPECT_EQ(graphics.qualityLevel, 0);
    for (const Piece* piece : board.Pieces()) {
        EXPECT_TRUE(piece->GetVisual().material->cutOut);
        EXPECT_EQ(piece->GetVisual().material->texture, board.image);
    }
}

TEST_F(Quality, FocusFollowsTheHeldPieceAndReturnsToTheTable) {
    Start({4, 3});
    const Camera& camera = board.scene.world.camera;
    const Piece* piece = Lay({2, 2}, {0.6f, 0.7f});
    // Seen at a slant, points on the table lie at different depths, so focus on the piece can be
    // told from focus on the view's target.
    board.view.Tilt(-30);
    player.Press(player.OnScreen(piece));
    RunFrames(80);
    ASSERT_EQ(board.ActivePiece(), piece);
    EXPECT_NEAR(camera.focusDistance, camera.WorldToScreenPoint(piece->PivotPosition()).z, 1e-4);

    player.Release();
    RunFrames(120);
    EXPECT_NEAR(camera.focusDistance, glm::distance(camera.position, board.view.GetCameraTargetWorldPoint()) + 0.02f,
                1e-4);
}

}  // namespace
