// What is left of a board after the app or the server has gone away, against the real server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/server_process.h"

namespace {

constexpr auto CONTINUE_AND_COUNT = [](AppHarness& app) {
    ContinueFromMyPuzzles(app);
    return Board().PiecesPlaced();
};

constexpr auto USER_AND_PUZZLES = [](AppHarness& app) {
    app.WaitUntilOnline();
    QStringList instances;
    for (const InstancePtr& instance : Main::instance->puzzle_instance_list)
        instances.append(QString::number(instance->id));
    return QString("%1: %2").arg(Main::instance->userID).arg(instances.join(','));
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

// The device's identity outlives any damage to its preferences, or a player without a password would lose every
// puzzle. The other settings may go back to their defaults.
TEST(KeepingTheUser, ADamagedPreferenceFileLeavesTheDeviceItsUserAndTheirPuzzles) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    const auto [file, before] = OtherApp(options).Do([](AppHarness& app) {
        StartFromLibrary(app);
        LeavePuzzle(app);
        return std::pair(DataPath("preferences.json"), USER_AND_PUZZLES(app));
    });
    ASSERT_FALSE(before.endsWith(": "));

    QByteArray noise(600, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    const struct {
        const char* what;
        std::optional<QByteArray> content;  // None for a deleted file.
    } damages[] = {
        {"cut off", R"({"cached_puzzle_library_version": "1", "clientID": "01)"},
        {"random bytes", noise},
        {"empty", ""},
        {"another type", R"(["clientID"])"},
        {"deleted", std::nullopt},
    };
    for (const auto& [what, content] : damages) {
        if (content) {
            QFile damaged(file);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(*content);
        } else {
            ASSERT_TRUE(QFile::remove(file));
        }
        EXPECT_EQ(OtherApp(options).Do(USER_AND_PUZZLES), before) << what;
        const QString log = ReadFile(QFileInfo(file).dir().filePath("Player.log")).bytes;
        EXPECT_TRUE(log.contains("The preferences file preferences.json")) << what;
    }
}
