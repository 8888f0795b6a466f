// What is left of a board after the app or the server has gone away, against the real server.
#include <gtest/gtest.h>

#include <QFile>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/log.h"
#include "support/server_process.h"

namespace {

constexpr auto CONTINUE_AND_COUNT = [](AppHarness& app) {
    ContinueFromMyPuzzles(app);
    return Board().PiecesPlaced();
};

}  // namespace

TEST(KeepingTheBoard, AKilledAppLosesAtMostHalfAMinuteAndAClosedOneNothing) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    {
        OtherApp killed(options);
        killed.Do([](AppHarness& app) {
            StartFromLibrary(app);
            PlacePieces(app, 2);
            app.Advance(31);
            PlacePieces(app, 2);
        });
        killed.Kill();
    }
    int kept = 0;
    {
        OtherApp closed(options);
        kept = closed.Do(CONTINUE_AND_COUNT);
        EXPECT_GE(kept, 2);
        closed.Do([](AppHarness& app) { PlacePieces(app, 3); });
        closed.Quit();
    }
    EXPECT_EQ(OtherApp(options).Do(CONTINUE_AND_COUNT), kept + 3);
}

// The board that was saved to the service before the server was killed is what a device falls back on.
TEST(KeepingTheBoard, ADamagedFileGivesWayToTheServicesBoardWhichOutlivesAKilledServer) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    const QString file = OtherApp(options).Do([](AppHarness& app) {
        StartFromLibrary(app);
        PlacePieces(app, 3);
        const int instance = Main::instance->puzzleInstance->id;
        LeavePuzzle(app);
        // The first save came with the start.
        app.WaitUntil([] { return CustomLogHandler::logString.count("SavePuzzleStateToServer() for instance") == 2; },
                      "the save on leaving");
        return Main::instance->StateFilePath(instance);
    });
    server.Kill();
    server.Start();

    const struct {
        const char* what;
        QByteArray content;
    } damages[] = {
        {"an empty file", ""},
        {"a file that is not JSON", "{\"server_timestamp\": \"17\", \"sta"},
        {"a newer board that cannot be laid", R"({"server_timestamp": "2000000000", "state": "{\"pieces\": 7}"})"},
    };
    for (const auto& damage : damages) {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(damage.content);
        damaged.close();
        EXPECT_EQ(OtherApp(options).Do(CONTINUE_AND_COUNT), 3) << damage.what;
    }
}
