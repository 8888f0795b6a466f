/*
 * Checks the puzzle library from several sides: what a player is sent at bootstrap, what an import
 * or an upload adds, and how figures fade with time. The fixture's tests run against a live server
 * whose host and guest already share a game, and that game shows in the popularity figures.
 * Players pass the library version they hold and get the puzzles only if it has changed since. The
 * calendar test needs no server: it opens transactions on a store directly and gives each a time
 * of its own.
 */
#include "server/library.h"

#include <QImage>

#include "party.h"
#include "server/files.h"

namespace {

using Library = Party;

// Anything that does not decode as a JPEG, such as the answer for a deleted picture, yields a null
// image and so an empty size.
QSize SizeOf(const ServerProcess& server, const std::string& directory, int puzzleID) {
    const std::string file = Fetch(server, '/' + directory + '/' + std::to_string(puzzleID) + ".jpg?r=7").body;
    return QImage::fromData(QByteArray::fromStdString(file), "jpeg").size();
}

TEST_F(Library, IsSentOnlyWhenTheCachedOneIsOutOfDate) {
    const Json first = host.Bootstrap();
    EXPECT_EQ(first["tags"].Serialize(), R"([{"id":1,"name":"nature"},{"id":2,"name":"art"}])");
    EXPECT_THAT(Each(first["all_puzzles"], "tags"), ElementsAre("1", "2", "1"));
    EXPECT_THAT(Each(first["all_puzzles"], "custom_creator_id"), testing::Each("-1"));
    const int version = first["puzzle_library_version"].Int();
    EXPECT_FALSE(host.Bootstrap(version)["all_puzzles"].Exists());

    // Starting a game raises the puzzle's popularity, which makes the version held by the host out
    // of date. The other 1 comes from the game the fixture started.
    guest.StartPuzzle({{"puzzle_id", 3}});
    EXPECT_THAT(Each(host.Bootstrap(version)["all_puzzles"], "cur_popularity"), ElementsAre("1", "0", "1"));
}

TEST_F(Library, ImportAddsEachPictureOnceWhileTheServerRuns) {
    const QTemporaryDir folder;
    server::SaveFile(folder.filePath("Harbour_at_dawn.PNG").toStdString(), TestPicture({3000, 1500}).toStdString());
    server::SaveFile(folder.filePath("notes.txt").toStdString(), "not a picture");
    const int version = host.Bootstrap()["puzzle_library_version"].Int();
    // The same folder is imported twice. The second run finds a broken picture and reports
    // failure, and it must not add the harbour again. The text file is no error in the first run.
    const QStringList import{"import", folder.path(), "--artist", "Cy", "--tags", "boats,art"};
    EXPECT_EQ(server.Run(import).exitCode, 0);
    server::SaveFile(folder.filePath("broken.jpg").toStdString(), "not a picture");
    EXPECT_NE(server.Run(import).exitCode, 0);

    const Json puzzles = host.Bootstrap(version)["all_puzzles"];
    EXPECT_THAT(Each(puzzles, "title"), ElementsAre("Picture 1", "Picture 2", "Picture 3", "Harbour at dawn"));
    EXPECT_EQ(Each(puzzles, "artist").back(), "Cy");
    // "art" exists already as tag 2 and is reused, while "boats" is new and becomes 3.
    EXPECT_EQ(Each(puzzles, "tags").back(), "2,3");
    // Large pictures are scaled down with their proportions kept: 3000 by 1500 becomes 2000 by
    // 1000, and the thumbnail 480 by 240.
    EXPECT_EQ(SizeOf(server, "images", 4), QSize(2000, 1000));
    EXPECT_EQ(SizeOf(server, "thumbnails", 4), QSize(480, 240));
}

TEST_F(Library, ACustomPictureIsUploadedPlayedByAGuestAndDeleted) {
    const Json puzzle =
        host.PostMultipart("upload_custom_puzzle",
                           {{"title", "Our dog"}, {"imageUpload", TestPicture({500, 800}).toStdString()}})["puzzle"];
    const int id = puzzle["id"].Int();
    EXPECT_EQ(puzzle["custom_creator_id"].Int(), host.id);
    // Until the guest joins a game with it, the picture is listed for its creator alone.
    EXPECT_THAT(guest.Bootstrap()["custom_puzzles"].Elements(), IsEmpty());
    EXPECT_EQ(guest.Bootstrap()["all_puzzles"].Elements().size(), 3);

    const Json started = host.StartPuzzle({{"puzzle_id", id}});
    const Fields join{{"join_code", started["join_code"].Utf8()}};
    EXPECT_EQ(guest.Get("join_by_code", join)["puzzle"]["title"].Utf8(), "Our dog");
    EXPECT_THAT(Each(guest.Bootstrap()["custom_puzzles"], "title"), ElementsAre("Our dog"));
    EXPECT_EQ(SizeOf(server, "images", id), QSize(500, 800));
    EXPECT_EQ(Verdict(guest.Save(started["id"].Int())), "ok");

    EXPECT_EQ(Verdict(host.Get("delete_custom_puzzle", {{"puzzle_id", id}})), "ok");
    for (const char* directory : {"images", "thumbnails"}) EXPECT_TRUE(SizeOf(server, directory, id).isEmpty());
    EXPECT_THAT(guest.Bootstrap()["custom_puzzles"].Elements(), IsEmpty());
    // The join code outlives the picture, so the answer names the missing puzzle.
    EXPECT_EQ(Verdict(guest.Get("join_by_code", join)), "puzzle_not_found");
}

TEST(DefaultLibrary, EveryPictureIsInstalledAndCredited) {
    const auto entries = server::ReadManifest(DEFAULT_LIBRARY);
    EXPECT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        EXPECT_TRUE(exists(entry.path) && !entry.artist.empty() && !entry.licence.empty()) << entry.path;
    }
}

TEST(Calendar, PopularityFadesByTheWeekAndCountersByTheMonth) {
    using namespace server;
    constexpr Time DAY = 24 * 60 * 60;
    // Noon UTC on the last day of both a week and a month, so the next day, Monday 1 April, begins
    // a new one of each.
    constexpr Time SUNDAY_31_MARCH_2024 = 1'711'886'400;
    const QTemporaryDir directory;
    Store store(directory.path().toStdString());
    {
        Transaction db(store, SUNDAY_31_MARCH_2024);
        db.AddPuzzle({.id = 1});
        db.CreateInstance({.puzzle_id = 1, .host = db.CreateUser("Ada", "device")});
        db.AddToCounter(1, Counter::Connections, 5);
        db.Commit();
    }
    // Nothing happens between readings except that a transaction opens at a later time. The store
    // keeps its state from one call to the next, so the days must be asked for in rising order.
    const auto after = [&](int days) {
        Transaction db(store, SUNDAY_31_MARCH_2024 + days * DAY);
        const std::vector figures{db.LibraryVersion(), db.FindPuzzle(1)->cur_popularity,
                                  db.FindPuzzle(1)->prev_popularity,
                                  db.CounterValue(1, Counter::Connections, Transaction::Period::ThisMonth),
                                  db.CounterValue(1, Counter::Connections, Transaction::Period::AllTime)};
        db.Commit();
        return figures;
    };
    EXPECT_THAT(after(0), ElementsAre(2, 1, 0, 5, 5));
    // On Monday the week's popularity of 1 moves to the previous week and the month's count starts
    // again at 0, while the all-time count stays 5. The version rises by one.
    EXPECT_THAT(after(1), ElementsAre(3, 0, 1, 0, 5));
    EXPECT_THAT(after(7), ElementsAre(3, 0, 1, 0, 5));
    // Day 7 was still the same week. Day 8 is the next Monday: the 1 drops out of the previous
    // week too, and the version rises again.
    EXPECT_THAT(after(8), ElementsAre(4, 0, 0, 0, 5));
}

}  // namespace
