// What is left of a board after the app or the server has gone away, against the real server.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "net/handle_input_events.h"
#include "net/network.h"
#include "support/raw_player.h"
#include "support/server_process.h"
#include "support/small_disk.h"
#include "wire/messages.h"

namespace {

constexpr auto CONTINUE_AND_COUNT = [](AppHarness& app) {
    ContinueFromMyPuzzles(app);
    return Board().PiecesPlaced();
};

constexpr auto USER_AND_PUZZLES = [](AppHarness& app) { return UserAndPuzzles(app); };

// Where the loose pieces lie once the board has come to rest, by name; placed pieces are left out.
QMap<QString, QPointF> LoosePieces(AppHarness& app) {
    WaitUntilBoardRests(app);
    QMap<QString, QPointF> loose;
    for (const Piece* piece : Board().Pieces()) {
        const glm::vec3 pivot = piece->PivotPosition();
        if (Board().IsLoose(piece)) loose[piece->Name()] = {pivot.x, pivot.y};
    }
    return loose;
}

// Waits for the periodic save that the latest move has made due, and fails unless pieces are still in the air then.
void ExpectSavedInFlight(AppHarness& app) {
    for (int frame = 0; frame < 10 && Main::instance->prevLocalSaveNumMoves < Board().puzzleMoves; ++frame) app.Step();
    if (Main::instance->prevLocalSaveNumMoves < Board().puzzleMoves) throw std::runtime_error("No save came");
    if (std::ranges::none_of(Board().Pieces(), [](const Piece* piece) { return piece->flight.has_value(); }))
        throw std::runtime_error("Nothing was in the air at the save");
}

// Every file in the data directory but the log, by its path there.
QMap<QString, QByteArray> DataFiles(const QString& directory) {
    QMap<QString, QByteArray> files;
    for (QDirIterator file(directory, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        const QString path = file.next();
        const QString name = QDir(directory).relativeFilePath(path);
        if (name != "Player.log" && name != "filling") files[name] = ReadFile(path).bytes;
    }
    return files;
}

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

// Saves of the board and of the preferences that come while the disk is full leave the files as they were, and say so;
// after a crash the board is as the last save before it left it, and the device is the same user.
TEST(KeepingTheBoard, AFullDiskReplacesNoFile) {
    const SmallDisk disk(64 << 10);
    if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
    ServerProcess server;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = disk.Path()};
    OtherApp full(options);
    const auto [user, placed] = full.Do([](AppHarness& app) {
        StartFromLibrary(app);
        PlacePieces(app, 2);
        app.Advance(31);
        app.WaitUntil([] { return Main::instance->prevLocalSaveNumMoves == Board().puzzleMoves; }, "the save");
        return std::pair(USER_AND_PUZZLES(app), Board().PiecesPlaced());
    });
    const QMap<QString, QByteArray> before = DataFiles(disk.Path());
    ASSERT_TRUE(before.contains("preferences.kept.json") && before.contains("preferences.json"));
    ASSERT_EQ(before.keys().filter(QRegularExpression("^states/.+\\.json$")).size(), 1)
        << before.keys().join(' ').toStdString();

    disk.Fill();
    const QString log = full.Do([](AppHarness& app) {
        PlacePieces(app, 2);
        app.Advance(31);
        app.WaitUntil([] { return Main::instance->prevLocalSaveNumMoves == Board().puzzleMoves; }, "the save");
        Preferences::SetInt("ShowTimer", 1);
        Preferences::Save();
        return CustomLogHandler::logString;
    });
    full.Kill();
    EXPECT_TRUE(log.contains("File Write Error\nCould not write ")) << log.right(3000).toStdString();
    EXPECT_TRUE(log.contains("Could not save the preferences: Could not write preferences.json: No space left"));
    const QMap<QString, QByteArray> after = DataFiles(disk.Path());
    EXPECT_EQ(after.keys(), before.keys());
    for (const QString& name : before.keys()) EXPECT_TRUE(after.value(name) == before[name]) << name.toStdString();

    disk.Empty();
    OtherApp restarted(options);
    EXPECT_EQ(restarted.Do(USER_AND_PUZZLES), user);
    EXPECT_EQ(restarted.Do(CONTINUE_AND_COUNT), placed);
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
    const auto damage = [&](const std::optional<QByteArray>& content) {
        if (!content) return QFile::remove(file);
        QFile damaged(file);
        return damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) && damaged.write(*content) == content->size();
    };
    const auto log = [&] { return QString::fromUtf8(ReadFile(QFileInfo(file).dir().filePath("Player.log")).bytes); };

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
        ASSERT_TRUE(damage(content));
        EXPECT_EQ(OtherApp(options).Do(USER_AND_PUZZLES), before) << what;
        EXPECT_TRUE(log().contains("The preferences file preferences.json")) << what;
    }

    // The file is read whole, but holds an id that is not the one the device was given.
    const struct {
        const char* what;
        QByteArray (*damage)(QByteArray id);  // Gives the value's JSON.
    } idDamages[] = {
        {"a digit gone", [](QByteArray id) { return '"' + id.remove(4, 1) + '"'; }},
        {"a digit added", [](QByteArray id) { return '"' + id.insert(4, '7') + '"'; }},
        {"a digit changed", [](QByteArray id) { return '"' + id.replace(4, 1, id[4] == '0' ? "1" : "0") + '"'; }},
        {"empty", [](QByteArray) { return QByteArray(R"("")"); }},
        {"a letter first", [](QByteArray id) { return '"' + id.replace(0, 1, "x") + '"'; }},
        {"a byte overwritten", [](QByteArray id) { return '"' + id.replace(9, 1, "\xff") + '"'; }},
        {"a number", [](QByteArray) { return QByteArray("123456789"); }},
    };
    const auto expectIdDamagesKeep = [&](const char* key, const QString& user) {
        const QByteArray intact = ReadFile(file).bytes;
        const QRegularExpression value(QString(R"re("%1":"([^"]+)")re").arg(key));
        // Latin-1 keeps the places of the bytes.
        const QRegularExpressionMatch id = value.match(QString::fromLatin1(intact));
        ASSERT_TRUE(id.hasMatch()) << key;
        for (const auto& [what, damageOf] : idDamages) {
            SCOPED_TRACE(std::string(key) + " with " + what);
            QByteArray damaged = intact;
            damaged.replace(id.capturedStart() + qsizetype(strlen(key)) + 3, id.capturedLength(1) + 2,
                            damageOf(id.captured(1).toLatin1()));
            ASSERT_TRUE(damage(damaged));
            EXPECT_EQ(OtherApp(options).Do(USER_AND_PUZZLES), user);
            const QRegularExpression said(QString("The preferences file preferences.json holds (an unsound|another) ") +
                                          key + "( than its copy)?; the copy's is taken");
            EXPECT_TRUE(log().contains(said)) << log().right(2000).toStdString();
            EXPECT_FALSE(log().contains(id.captured(1).mid(10, 12))) << "the log shows the id";
        }
    };
    expectIdDamagesKeep("clientID", before);

    // A device that was logged in to a user of another one stays with that user.
    RawPlayer ada(server, "Ada");
    const std::string adasAccount =
        ada.Get("create_password", {{"password", "first secret"}, {"email", "ada@example.org"}})["account_id"].Utf8();
    ada.StartPuzzle();
    OtherApp(options).Do([](AppHarness&, QString account) { Network::SetAccountID(account); },
                         QString::fromStdString(adasAccount));
    const QString adasPuzzles = OtherApp(options).Do(USER_AND_PUZZLES);
    ASSERT_EQ(adasPuzzles.section(':', 0, 0).toInt(), ada.id);
    expectIdDamagesKeep("accountID", adasPuzzles);
}

// The periodic save comes while pieces are still in the air, and the app is killed after it with no save to follow:
// once while a sort flies, and once while another member's move into a place does. What the flights came to is
// there when the puzzle is continued.
TEST(KeepingTheBoard, WhatIsInTheAirAtTheLastSaveBeforeACrashLandsInTheRestoredBoard) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    const auto expectRestored = [](OtherApp& continued, const QMap<QString, QPointF>& seen) {
        const auto restored = continued.Do([](AppHarness& app) {
            ContinueFromMyPuzzles(app);
            return LoosePieces(app);
        });
        EXPECT_EQ(restored.keys(), seen.keys());
        for (const QString& name : seen.keys()) {
            EXPECT_LT(QLineF(seen[name], restored.value(name)).length(), 0.01) << name.toStdString();
        }
    };

    OtherApp sorting(options);
    const auto sorted = sorting.Do([](AppHarness& app) {
        StartFromLibrary(app, {.piecesOption = 1, .open = true});
        // Half a minute without a move makes the save due with the next one.
        app.Advance(31);
        HoldOnBareTable(app);
        app.Click("sortPanel/edges");
        ExpectSavedInFlight(app);
        return LoosePieces(app);
    });
    sorting.Kill();
    OtherApp moving(options);
    expectRestored(moving, sorted);

    const int instanceID = moving.Do([](AppHarness&) { return Main::instance->puzzleInstance->id; });
    RawPlayer peer(server, "Grace");
    ASSERT_EQ(Verdict(peer.Get("join_open_puzzle", {{"puzzle_instance_id", instanceID}})), "ok");
    peer.Link();
    peer.JoinGame(instanceID);
    const QVariantList target = moving.Do([](AppHarness& app) {
        WaitForMembers(app, 2);
        app.Advance(31);
        // A piece within the picture's frame, which the sort left where it was.
        const Piece* piece = Board().PieceAt({2, 2});
        return QVariantList{piece->Name(), piece->slot.x, piece->slot.y, piece->slot.z};
    });
    const JsonObject intoPlace{{"puzzle_instance_id", instanceID},
                               {"object", target[0].toString()},
                               {"x", target[1].toDouble()},
                               {"y", target[2].toDouble()},
                               {"z", target[3].toDouble()},
                               {"rot", 0},
                               {"drop_dx", 0},
                               {"drop_dy", 0},
                               {"drop_dz", 0},
                               {"is_piece", 1},
                               {"connected", 1},
                               {"inPlace", 1},
                               {"connUp", 0},
                               {"connRight", 0},
                               {"connDown", 0},
                               {"connLeft", 0},
                               {"move_selected", 0}};
    // As it comes from the game link, in the middle of a frame of this app's own choosing.
    const auto moved = moving.Do(
        [](AppHarness& app, QString move) {
            const int placedBefore = Board().PiecesPlaced();
            HandleInputEvents::Dispatch(move.toUtf8());
            ExpectSavedInFlight(app);
            // My puzzles counts what the save holds, not what the screen shows.
            EXPECT_EQ(Main::instance->puzzleInstance->num_pieces_placed, placedBefore + 1);
            return LoosePieces(app);
        },
        QString::fromStdString(peer.Event(RelayedEvent::MOVE, intoPlace)));
    ASSERT_FALSE(moved.contains(target[0].toString()));
    moving.Kill();
    peer.link.reset();
    OtherApp last(options);
    expectRestored(last, moved);
}
