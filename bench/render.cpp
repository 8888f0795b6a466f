// Frame times at 1280 x 720, with 2000 scattered pieces in view and the camera moving. Each is a multiple of a frame
// of the same window that holds one full-screen textured quad, which is how a world that stands still is shown.
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>

#include "engine/world/noise.h"
#include "scene.h"
#include "support/stage.h"
#include "support/virtual_display.h"

namespace {

constexpr glm::ivec2 CELLS{50, 40};
constexpr float CAMERA_DISTANCE = 3.8f;
constexpr float CAMERA_CIRCLE = 0.1f;
constexpr int WARM_UP_FRAMES = 10;
constexpr int FRAMES = 100;

// As large as a photograph and full of detail, so that sampling it costs what a photograph does.
QImage DetailedPicture() {
    QImage picture(2000, 1600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = static_cast<int>(64 + 63 * WhiteNoise(x / 16, y / 16));
            picture.setPixel(x, y, qRgb(grain + x / 16, grain + y / 13, 2 * grain));
        }
    }
    return picture;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double MillisecondsOfAFrame(Stage& stage) {
    QElapsedTimer timer;
    timer.start();
    stage.window.update();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&stage.window, &request);
    QOpenGLContext::currentContext()->functions()->glFinish();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void RequireEveryPieceInView(const JigsawPuzzle& board) {
    const Camera& camera = board.scene.world.camera;
    for (const Piece* piece : board.Pieces()) {
        const glm::vec2 point = camera.WorldToScreenPoint(piece->PivotPosition());
        if (point != glm::clamp(point, glm::vec2(0), camera.screenSize))
            throw std::runtime_error("A piece is out of view");
    }
}

// The two kinds of frame take turns, so that other load on the machine weighs on both.
void Measure(Stage& stage, const char* name, JsonObject& ratios, JsonObject& milliseconds) {
    std::vector<double> boardTimes, quadTimes;
    for (int frame = -WARM_UP_FRAMES; frame < FRAMES; ++frame) {
        stage.Look(CAMERA_CIRCLE * glm::vec2(std::cos(frame * 0.1f), std::sin(frame * 0.1f)), CAMERA_DISTANCE);
        RequireEveryPieceInView(stage.board);
        const double boardTime = MillisecondsOfAFrame(stage);
        MillisecondsOfAFrame(stage);  // Clears the motion blur.
        const double quadTime = MillisecondsOfAFrame(stage);
        if (frame < 0) continue;
        boardTimes.push_back(boardTime);
        quadTimes.push_back(quadTime);
    }
    ratios.Add(name, Median(boardTimes) / Median(quadTimes));
    milliseconds.Add(name, JsonObject{{"board", Median(boardTimes)}, {"quad", Median(quadTimes)}});
}

int DrawsWhileStill(Stage& stage) {
    // The focus takes a moment to arrive.
    for (int frame = 0; frame < FRAMES; ++frame) stage.Step();
    const int before = stage.view.DrawCount();
    for (int frame = 0; frame < FRAMES; ++frame) stage.Step();
    return stage.view.DrawCount() - before;
}

JsonObject Run() {
    std::optional<VirtualDisplay> display;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) display.emplace();
    Stage stage;
    stage.board.InitializePuzzle(DetailedPicture(), CELLS, {1, 0.8f, 0.05f}, 1);
    stage.board.Settle();

    JsonObject figures, milliseconds;
    stage.board.MinimumQuality();
    Measure(stage, "flat", figures, milliseconds);
    stage.board.SetUseSimplePieces(false);
    Measure(stage, "solid", figures, milliseconds);
    stage.board.MaximumQuality();
    Measure(stage, "best", figures, milliseconds);
    return figures.Add("still_draws", DrawsWhileStill(stage)).Add("milliseconds", milliseconds);
}

const BenchScene SCENE("render", Run);

}  // namespace
