/*
 * Draws frames of a started board and counts the pixels in which two captures differ after a
 * change of settings, camera or pieces. The fixture fixes the view and takes one capture in
 * advance, so tests begin with a camera at rest. Captures are compared with others of the same
 * test, not with stored pictures.
 */
#include "render_fixture.h"
#include "support/simulated_player.h"

namespace {

class Effects : public RenderTest {
protected:
    Effects() {
        Start({13, 8});
        Look({0.6f, -0.6f}, 1.2f, -30);
        Capture();  // The jump of the camera blurs this one.
    }
};

TEST_F(Effects, EverySwitchChangesTheFrame) {
    using Change = void (*)(GraphicsSettings&);
    const std::pair<const char*, Change> cases[] = {
        {"depth of field", [](GraphicsSettings& settings) { settings.depthOfField = false; }},
        {"vignette", [](GraphicsSettings& settings) { settings.vignette = false; }},
        {"SMAA", [](GraphicsSettings& settings) { settings.smaa = false; }},
        {"layer", [](GraphicsSettings& settings) { settings.postProcessLayer = false; }},
        {"ambient occlusion", [](GraphicsSettings& settings) { settings.ambientOcclusion = false; }},
        {"multi-sampling", [](GraphicsSettings& settings) { settings.multiSamples = 0; }},
        {"close fit", [](GraphicsSettings& settings) { settings.shadowProjection = ShadowProjection::CloseFit; }},
        {"coarse shadows", [](GraphicsSettings& settings) { settings.qualityLevel = 1; }},
        {"no shadows", [](GraphicsSettings& settings) { settings.qualityLevel = 0; }}};
    const GraphicsSettings best = graphics;
    const QImage reference = Capture();
    // Every case starts from the best settings, so changes do not add up. The final capture must
    // equal the reference, which shows that no switch leaves a trace.
    for (const auto& [name, change] : cases) {
        graphics = best;
        change(graphics);
        EXPECT_GT(DifferingPixels(reference, Capture(), 4), 500) << name;
    }
    graphics = best;
    EXPECT_EQ(Capture(), reference);
}

TEST_F(Effects, SmaaComesCloserToAMultiSampledFrame) {
    board.TurnOffGraphicsEffects();
    const QImage multiSampled = Capture();
    graphics.multiSamples = 0;
    // The multi-sampled frame is the yardstick; SMAA must remove more than a tenth of the pixels
    // in which the jagged one strays from it.
    const int jagged = DifferingPixels(multiSampled, Capture(), 30);
    graphics.postProcessLayer = true;
    EXPECT_LT(DifferingPixels(multiSampled, Capture(), 30), jagged * 0.9);
}

TEST_F(Effects, MotionBlurLastsOnlyWhileTheCameraMoves) {
    graphics.depthOfField = false;
    Step();
    Look({0.7f, -0.6f}, 1.2f, -30);
    const QImage moving = Capture();
    // The camera has not moved since the last capture, so this one is free of blur and must match
    // the frame with motion blur off.
    const QImage resting = Capture();
    EXPECT_GT(DifferingPixels(moving, resting), 5000);

    graphics.motionBlur = false;
    EXPECT_EQ(Capture(), resting);
}

TEST_F(Effects, AShadowFollowsACarriedPieceAndLeavesNoTrail) {
    SimulatedPlayer player(board, [this] { Step(); });
    graphics.depthOfField = graphics.motionBlur = false;
    const Piece* piece = board.PieceAt({5, 5});
    Look(piece->Position(), 1.2f);
    player.Press(player.OnScreen(piece));
    player.MoveTo({800, 400}, 6);
    ASSERT_TRUE(board.ActivePiece());
    const QImage patched = Capture();

    // Level 0 draws no shadows, so the capture at the highest level afterwards shows them without
    // what the carry may have left behind.
    graphics.qualityLevel = 0;
    Capture();
    graphics.qualityLevel = HIGHEST_QUALITY_LEVEL;
    EXPECT_EQ(DifferingPixels(patched, Capture(), 1), 0);
    // The test never releases its press, and Input is shared beyond this fixture.
    Input::Reset();
}

TEST_F(Effects, SelectedPiecesGlowAndTheMarkerShows) {
    const QImage plain = Capture();
    for (Piece* piece : board.Pieces()) board.SelectPieceAndConnected(piece, false);
    EXPECT_GT(DifferingPixels(plain, Capture(), 40), 5000);

    board.DeselectAllPieces();
    const glm::vec3 point = board.view.GetCameraTargetWorldPoint();
    board.DisplayMarker(point);
    RunFrames(40);
    const QColor pin = ColorAt(Capture(), point + glm::vec3(0, 0.1f, 0.1f));
    // Only the hue is compared, so brightness does not matter.
    EXPECT_NEAR(pin.hue(), QColor("#FD9732").hue(), 6);
}

}  // namespace
