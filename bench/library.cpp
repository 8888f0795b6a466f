// Scrolls through a library of 2000 puzzles, and sets the frames near its end against those near its start.
#include <QElapsedTimer>
#include <QGuiApplication>

#include "app/harness/app_harness.h"
#include "app/harness/scripted_service.h"
#include "pages/library_page.h"
#include "scene.h"

namespace {

constexpr int NUM_PUZZLES = 2000;
constexpr double SCROLL_STEP = 200;
constexpr int SAMPLE_FRAMES = 200;

// Registers the thumbnail of each id before the bootstrap that lists the puzzles. All of them
// share one picture, and the artists repeat every 50 ids, so that each name stands on 40 puzzles.
void ServeLibrary(ScriptedService& service) {
    const QByteArray thumbnail = ScriptedService::Png(Qt::darkCyan, {480, 360});
    JsonArray puzzles;
    for (int id = 1; id <= NUM_PUZZLES; ++id) {
        puzzles.Add(ScriptedService::Puzzle(id, {{"artist", "Artist " + std::to_string(id % 50)}}));
        service.Answer("thumbnails/" + QByteArray::number(id) + ".jpg", {thumbnail});
    }
    service.AnswerBootstrap({{"all_puzzles", puzzles}});
}

// Sorts its own copy, so the caller's order stays. Of an even number of values it gives the upper
// middle one, for 200 values that at index 100. There must be at least one value.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

JsonObject Run() {
    AppHarness::UseOffscreenPlatform();
    int argc = 0;
    const QGuiApplication application(argc, nullptr);
    ScriptedService service;
    ServeLibrary(service);
    AppHarness app({.serviceUrl = service.Url()});
    app.WaitUntilOnline();

    const LibraryPage& page = *LibraryPage::instance;
    std::vector<double> frames;
    // Both must hold: the scroll position can be at its end while the content has fewer than
    // NUM_PUZZLES entries.
    while (page.content.Count() < NUM_PUZZLES || page.scrollRect.Position() < 1) {
        QElapsedTimer timer;
        timer.start();
        page.scrollRect->setProperty("contentY", page.scrollRect->property("contentY").toDouble() + SCROLL_STEP);
        app.Step();
        // Grabbed within the timed span, so that drawing the frame counts and not just the step
        // before it.
        app.GetWindow().grabWindow();
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Needs at least SAMPLE_FRAMES frames; from 400 on, the two samples have none in common.
    const double atStart = Median({frames.begin(), frames.begin() + SAMPLE_FRAMES});
    const double atEnd = Median({frames.end() - SAMPLE_FRAMES, frames.end()});
    return {{"frames", frames.size()},
            {"frame_ms_at_start", atStart},
            {"frame_ms_at_end", atEnd},
            {"end_over_start", atEnd / atStart},
            {"longest_frame_ms", std::ranges::max(frames)},
            {"pictures_held", app.FindAll("tile/thumbnail").size()}};
}

const BenchScene SCENE("library", Run);

}  // namespace
