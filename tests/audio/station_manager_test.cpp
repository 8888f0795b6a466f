/*
 * Loads station lists from JSON and checks how StationManager sorts, filters and replaces them.
 * Load writes the text to a temporary file and runs frames until the manager reports that it is
 * ready. Names then joins the one-letter names of the filtered stations, so that a whole result is
 * compared as one short string.
 */
#include "engine/audio/station_manager.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "audio/support/listener.h"
#include "engine/core/files.h"
#include "engine/core/frame.h"
#include "support/captured_log.h"
#include "support/printers.h"

namespace {

// The mixed case of the names shows whether sorting ignores it, "a" and "B" share a bitrate, and
// "B" has no rating. The last two entries are unusable and must not appear in any result.
constexpr char LIST[] = R"([
    {"name": "c", "stream": "http://1", "web": "y", "genres": "Jazz", "format": "Ogg", "bitrate": 64, "rating": 9},
    {"name": "a", "stream": "http://3", "web": "z", "genres": "Pop", "format": "AAC", "bitrate": 128, "rating": 2.5},
    {"name": "B", "stream": "http://2", "web": "x", "genres": "Blues, Pop", "format": "MP3", "bitrate": 128},
    {"name": "no stream"}, 7
])";

class Stations : public testing::Test {
protected:
    void Load(const char* json) {
        const QString path = folder.filePath("stations.json");
        ASSERT_TRUE(WriteFile(path, json));
        bool ready = false;
        // Set before Load, so that the report cannot be missed.
        manager.onProviderReady = [&] { ready = true; };
        manager.Load(path);
        ASSERT_TRUE(Eventually([&] {
            Frame::Run(0.01);
            return ready;
        }));
    }

    QString Names(StationOrder order = {}) const {
        QString names;
        for (const auto& station : manager.Filtered(order)) names += station->info.name;
        return names;
    }

    QTemporaryDir folder;
    StationManager manager;
};

TEST_F(Stations, SortByEachKeyInBothDirectionsWithTiesByName) {
    Load(LIST);
    using enum StationKey;
    const std::tuple<StationKey, const char*, const char*> cases[] = {
        {Name, "aBc", "cBa"},    {WebUrl, "Bca", "acB"}, {StreamUrl, "cBa", "aBc"}, {Format, "aBc", "cBa"},
        {Bitrate, "caB", "aBc"}, {Genres, "Bca", "acB"}, {Rating, "Bac", "caB"},
    };
    for (const auto& [key, ascending, descending] : cases) {
        EXPECT_EQ(Names({key, false}), ascending);
        EXPECT_EQ(Names({key, true}), descending);
    }
    manager.filter.limit = 1;
    EXPECT_EQ(Names({Rating, true}), "c");
}

TEST_F(Stations, PassEveryFieldOfTheFilter) {
    Load(LIST);
    // Text matches in part, ignoring case and outer spaces. One of several genres is enough, and a
    // list with only blanks does not filter. Numeric bounds include their value, and the unrated
    // "B" passes a maximum rating. Separate fields must all match, so the last case finds nothing.
    const std::pair<StationFilter, const char*> cases[] = {
        {{.name = " b "}, "B"},     {{.streamUrl = "//3"}, "a"},       {{.webUrl = "Y"}, "c"},
        {{.genres = "pop"}, "aB"},  {{.genres = "jazz, blues"}, "Bc"}, {{.genres = " , "}, "aBc"},
        {{.format = "mp3"}, "B"},   {{.minBitrate = 128}, "aB"},       {{.maxBitrate = 64}, "c"},
        {{.minRating = 2.5}, "ac"}, {{.maxRating = 2.5}, "aB"},        {{.name = "a", .genres = "jazz"}, ""},
    };
    for (const auto& [filter, names] : cases) {
        manager.filter = filter;
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(Stations, ComeFromTheBundledListWhenTheOwnOneIsUnusable) {
    // Created before Load, so that the message logged there is captured.
    const CapturedLog log;
    Load("not a list");
    EXPECT_TRUE(log.Contains("No stations could be read"));

    // The station to resume is remembered by its name.
    QSet<QString> names;
    for (const auto& station : manager.Filtered()) names.insert(station->info.name);
    EXPECT_GE(names.size(), 24);
    // A name used twice would make the set smaller than the list.
    EXPECT_EQ(names.size(), std::ssize(manager.Stations()));
}

}  // namespace
