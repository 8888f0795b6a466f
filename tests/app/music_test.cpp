/*
 * Tests the radio page, from the list of stations to the sound that comes out. An Icecast server
 * sends a steady tone per stream, and a listener measures how loud each frequency is, so a test
 * can tell which station plays and at what volume. The fixtures write the station list to a
 * temporary folder, start the app on it and open the page, in that order. Rows are built over
 * several frames, so the helpers wait for the end of that before names are read. Failures and
 * restarts are read from the log.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/harness/app_harness.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_service.h"
#include "app/settings.h"
#include "audio/support/icecast.h"
#include "audio/support/listener.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "music/radio_page.h"
#include "music/station_texts.h"
#include "support/server_process.h"

namespace {

// The frequencies differ so that the listener can tell the stations apart.
constexpr int LOW_TONE = 440;
constexpr int HIGH_TONE = 700;
constexpr int MIDDLE_TONE = 550;

JsonObject Station(const QString& name, const QString& stream) { return {{"name", name}, {"stream", stream}}; }

// Counts each place where the text occurs, also within a longer message: "Restarting" finds both
// the notice of a restart and the one about giving up.
int TimesLogged(const QString& text) { return static_cast<int>(CustomLogHandler::logString.count(text)); }

class Music : public testing::Test {
protected:
    // Call this before StartApp. The path goes into the global settings, which the app reads its
    // stations from.
    void UseList(const JsonArray& stations) {
        Settings::Current().stationList = folder.filePath("stations.json");
        ASSERT_TRUE(WriteFile(Settings::Current().stationList, stations.Text()));
    }

    // Serves as a restart too: the data folder stays the same, so the new app finds what the
    // former one saved.
    void StartApp() {
        app.reset();
        app.emplace(AppHarness::Options{.serviceUrl = service.Url(), .dataDirectory = folder.path()});
        service.AnswerBootstrap({});
        app->WaitUntilOnline();
    }

    void OpenPage() {
        app->OpenFromMenu("Music");
        // The counter gets this text once the stations have been read; the rows may still be under
        // construction then, hence the second wait.
        app->WaitUntil([&] { return app->Text("stationCounter").startsWith("Stations: "); }, "the stations");
        WaitForList();
    }

    void WaitForList() {
        while (RadioPage::instance->radioPlayerGUI->IsBuilding()) app->Step();
    }

    // The names in the list after a control has been pressed.
    QString After(const QString& control) {
        app->Click(control);
        WaitForList();
        return Names();
    }

    QString Names() { return app->Texts("station/name").join(""); }

    // Members are destroyed in reverse order, so the app goes before the service and the folder it
    // uses.
    QTemporaryDir folder;
    ScriptedService service;
    std::optional<AppHarness> app;
};

class MusicList : public Music {
protected:
    // The values are chosen so that columns disagree: by name the stations are A, B, C, by stream
    // address B, C, A, by web address C, B, A and by rating A, C, B. An order on the screen
    // therefore tells which key and direction made it.
    MusicList() {
        const auto station = [](auto name, auto stream, auto web, auto genres, auto format, int bitrate, int rating) {
            return Station(name, stream)
                .Add("web", web)
                .Add("genres", genres)
                .Add("format", format)
                .Add("bitrate", bitrate)
                .Add("rating", rating);
        };
        JsonArray stations;
        stations.Add(station("A", "http://127.0.0.1:1/3", "http://z.example/", "Pop", "MP3", 128, 2));
        stations.Add(station("B", "http://127.0.0.1:1/1", "http://y.example/", "Blues, Pop", "AAC", 320, 4));
        stations.Add(station("C", "http://127.0.0.1:1/2", "http://x.example/", "Jazz", "Ogg", 64, 3));
        UseList(stations);
        StartApp();
        OpenPage();
    }
};

class MusicOnAir : public Music {
protected:
    MusicOnAir() {
        icecast.Broadcast("low.mp3", LOW_TONE);
        icecast.Broadcast("high.ogg", HIGH_TONE);
        icecast.Broadcast("middle.aac", MIDDLE_TONE);
        JsonArray stations;
        stations.Add(Station("A", icecast.Url("low.mp3")).Add("web", "https://www.a.example/"));
        stations.Add(Station("B", icecast.Url("high.ogg")));
        stations.Add(Station("C", icecast.Url("middle.aac")));
        UseList(stations);
        StartApp();
        OpenPage();
    }

    void WaitForTone(int hertz, double volume = 1) {
        const double level = volume * Icecast::TONE_LEVEL;
        // Allows a tenth of the expected level, but at least 0.002. With a volume of 0 the
        // expected level is 0, so this also serves to wait for silence.
        app->WaitUntil([&] { return std::abs(listener.Level(hertz) - level) <= std::max(0.1 * level, 0.002); },
                       "the tone");
    }

    void PlayFirst() {
        app->Click("station#0/play");
        // While a station loads, the row shows a percentage; a colon means a play time, so the
        // stream is really running.
        app->WaitUntil([&] { return app->Text("station#0/elapsed").contains(':'); }, "the play time");
    }

    // Returns in the frame that notices it, so the restart is still to come.
    void BreakStream() {
        icecast.Kill();
        // The play button coming back is the sign that the app has noticed the loss.
        app->WaitFor("station#0/play");
    }

    Icecast icecast;
    Listener listener;
};

}  // namespace

TEST(StationTexts, ShowAddressesAndPlayTimesBriefly) {
    EXPECT_EQ(CleanWebAddress(" https://WWW.a.example//b/ "), "a.example//b");
    EXPECT_EQ(CleanWebAddress("a.example/b"), "a.example/b");
    // 3725 is 3600 + 2 * 60 + 5, hence 1:02:05. From 86400 seconds on a day is split off, so 86405
    // leaves five seconds beside it.
    const std::pair<int, const char*> times[] = {{59, "0:59"}, {60, "1:00"}, {3725, "1:02:05"}, {86405, "1d 0:00:05"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(FormatPlayTime(seconds), text);
}

TEST_F(MusicList, EachSortKeyStartsInItsOwnDirectionAndRemembersTheNext) {
    EXPECT_EQ(Names(), "ABC");
    // Every press goes on from the one before. Bitrate starts with the highest, 320, 128, 64 for
    // BAC, and the second press turns it round to CAB; genre starts from the front of the
    // alphabet. Resetting the order does not reset the directions: rating gives BCA before it and
    // ACB after it. After a new query the name starts with CBA again.
    const std::pair<const char*, const char*> presses[] = {
        {"orderByName", "CBA"},    {"orderByBitrate", "BAC"}, {"orderByGenre", "BCA"},  {"orderByBitrate", "CAB"},
        {"orderByStation", "CBA"}, {"orderByUrl", "BCA"},     {"orderByFormat", "CAB"}, {"orderByRating", "BCA"},
        {"resetOrder", "ABC"},     {"orderByRating", "ACB"},  {"query", "ABC"},         {"orderByName", "CBA"},
    };
    for (const auto& [control, names] : presses) EXPECT_EQ(After(control), names) << control;
}

TEST_F(MusicList, FiltersTakeEffectAtTheNextSearch) {
    app->Click("moreFilters");
    // Texts match anywhere and in any case, so "pop" finds "Pop" and "Blues, Pop". Limits include
    // their own value: 128 as a minimum keeps A. Input that is no usable number, such as "x" or
    // "nan", filters nothing.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"filterName", "b", "B"},          {"filterGenre", "pop", "AB"},      {"filterStation", "x.ex", "C"},
        {"filterUrl", "/3", "A"},          {"filterFormat", "aac", "B"},      {"filterBitrateMin", "128", "AB"},
        {"filterBitrateMax", "128", "AC"}, {"filterBitrateMax", "x", "ABC"},  {"filterRatingMin", "2.5", "BC"},
        {"filterRatingMax", "2.5", "A"},   {"filterRatingMax", "nan", "ABC"}, {"filterName", "none", ""},
    };
    for (const auto& [field, text, names] : cases) {
        const QString before = Names();
        app->Type(field, text);
        // Typing alone must leave the list as it is; only the Return key below starts the search.
        EXPECT_EQ(Names(), before);
        app->Press(Qt::Key_Return);
        WaitForList();
        EXPECT_EQ(Names(), names) << field;
        // Each station's name is one letter, so the length of the expected text is the number of
        // stations.
        EXPECT_EQ(app->Text("stationCounter"), QString("Stations: %1 / 3").arg(strlen(names)));
        EXPECT_EQ(app->Shows("noStations"), Names().isEmpty());
        // Emptied again so that the filters do not add up from case to case.
        app->Type(field, "");
    }
    EXPECT_EQ(app->Text("limitText"), "3");
    app->Click("limit");
    EXPECT_EQ(app->Text("limitText"), "2");
    // The lower limit, too, takes effect with the query, and the first two stations remain.
    EXPECT_EQ(After("query"), "AB");
}

TEST_F(MusicList, KeepsTheNameAndGenreFiltersForTheNextStart) {
    // The comma separates alternatives: A and C match by name, and the genre then leaves only A.
    // No search is started here, so the typed text itself has to be saved.
    app->Type("filterName", "a, c");
    app->Type("filterGenre", "pop");
    StartApp();
    OpenPage();
    EXPECT_EQ(app->Text("filterName"), "a, c");
    EXPECT_EQ(app->Text("filterGenre"), "pop");
    EXPECT_EQ(Names(), "A");
}

TEST_F(MusicList, ARatingIsANumberUpToFiveInTheDevicesFormat) {
    // The default locale holds for the whole process, so it is set back at the end for the tests
    // that follow.
    QLocale::setDefault(QLocale::German);
    // The cases build on each other. Both comma and point are accepted, "x" leaves the 1.5 from
    // before, and values outside 0 to 5 are moved to the nearer end.
    const std::pair<const char*, const char*> cases[] = {
        {"-1", "0"}, {"1,5", "1.5"}, {"x", "1.5"}, {"2.5", "2.5"}, {"7", "5"}};
    for (const auto& [typed, shown] : cases) {
        app->Type("station#0/rating", typed);
        // Clicking another field takes the focus away, which ends the input.
        app->Click("filterName");
        EXPECT_EQ(app->Text("station#0/rating"), shown) << typed;
    }
    // A now has a rating of 5, ahead of B with 4 and C with 3.
    EXPECT_EQ(After("orderByRating"), "ABC");
    QLocale::setDefault(QLocale::system());
}

TEST_F(Music, ALongListIsBuiltAFewRowsAtATimeEvenWhileThePageIsHidden) {
    JsonArray stations;
    for (int i = 1000; i < 2000; ++i) stations.Add(Station(QString::number(i), "http://127.0.0.1:1/"));
    UseList(stations);
    StartApp();
    OpenPage();
    const RowList list = RadioPage::instance->radioPlayerGUI->target;
    EXPECT_EQ(list.Count(), 1000);
    // The list counts 1000 rows, but only a few of them exist as items on the screen.
    EXPECT_LT(app->FindAll("station/name").size(), 20);

    app->Click("orderByName");
    app->Click("orderByName");  // Refused while the list is being built.
    for (int frame = 0; frame < 10; ++frame) {
        const int before = list.Count();
        app->Step();
        // A new order first takes the old rows away, 20 in each frame, so the ten frames here
        // remove 200 of them.
        EXPECT_EQ(before - list.Count(), 20);
    }
    EXPECT_TRUE(app->Shows("building"));
    // The page is left in the middle of the work, and the wait that follows ends only if building
    // goes on while it is hidden.
    app->Click("radioPage/back");
    WaitForList();
    OpenPage();
    // The first press put the highest name on top. Had the second one counted, 1000 would stand
    // here.
    EXPECT_EQ(app->Text("station#0/name"), "1999");
    EXPECT_FALSE(app->Shows("building"));
    app->Scroll("stations", 1000);
    EXPECT_EQ(app->Text("station#999/name"), "1000");
}

TEST_F(MusicOnAir, PlaysOneStationAtATimeWithItsTitleAndTheChosenVolume) {
    // With the server frozen no data can arrive, so the row is sure to be seen at 0% before the
    // tone starts.
    icecast.Freeze();
    app->Click("station#0/play");
    EXPECT_EQ(app->Text("station#0/elapsed"), "0%");
    icecast.Thaw();
    WaitForTone(LOW_TONE);
    app->WaitUntil([&] { return app->Text("station#0/elapsed").contains(':'); }, "the play time");
    icecast.SetTitle("low.mp3", "The Tones - Concert Pitch");
    app->WaitFor("station#0/=The Tones - Concert Pitch");
    app->Screenshot("music-playing");

    app->Click("volume");
    // The click sets the volume to a half, and the next station has to keep it.
    WaitForTone(LOW_TONE, 0.5);
    app->Click("station#1/play");
    WaitForTone(HIGH_TONE, 0.5);
    // The new tone alone would not show that the first station stopped; its own tone has to fall
    // silent as well.
    WaitForTone(LOW_TONE, 0);
    EXPECT_TRUE(app->Shows("station#0/play"));
    EXPECT_EQ(app->Text("station#0/elapsed"), "");
    EXPECT_EQ(app->Text("station#0/webAddress"), "a.example");
    // The saved name follows what is playing and is emptied by a stop. It is what lets the next
    // start resume the station.
    EXPECT_EQ(Preferences::GetString("radio_saved_station"), "B");

    app->Click("station#1/stop");
    WaitForTone(HIGH_TONE, 0);
    EXPECT_EQ(Preferences::GetString("radio_saved_station"), "");
}

TEST_F(MusicOnAir, EachFormatPlaysFromItsRow) {
    const std::pair<const char*, int> rows[] = {
        {"station#0", LOW_TONE}, {"station#1", HIGH_TONE}, {"station#2", MIDDLE_TONE}};
    for (const auto& [row, hertz] : rows) {
        app->Click(QString(row) + "/play");
        WaitForTone(hertz);
        app->Click(QString(row) + "/stop");
        // Silence before the next row makes sure that its tone comes from its own stream.
        WaitForTone(hertz, 0);
    }
}

TEST_F(MusicOnAir, TheStationThatPlayedAtQuitStartsAgainUnseen) {
    app->Click("volume");
    app->Click("station#1/play");
    WaitForTone(HIGH_TONE, 0.5);
    app.reset();
    // The old app's sound must be gone completely, or the wait after the restart could be met by
    // what is left of it.
    ASSERT_TRUE(Eventually([&] { return listener.Level(HIGH_TONE) == 0; }));
    StartApp();
    WaitForTone(HIGH_TONE, 0.5);
    EXPECT_FALSE(app->Shows("radioPage"));
}

TEST_F(MusicOnAir, AnAddressThatCannotBePlayedLeavesItsRowStopped) {
    const QStringList addresses = {"http://127.0.0.1:1/", icecast.Url(Icecast::PAGE), icecast.UntrustedUrl("low.mp3"),
                                   "file://" + Settings::Current().stationList};
    JsonArray stations;
    // Each station is named after its index, so the message in the log can be matched to its row.
    for (int i = 0; i < addresses.size(); ++i) stations.Add(Station(QString::number(i), addresses[i]));
    UseList(stations);
    StartApp();
    OpenPage();
    for (int i = 0; i < addresses.size(); ++i) {
        app->Click(QString("station#%1/play").arg(i));
        app->WaitUntil([i] { return TimesLogged(QString("Could not start the station '%1'!").arg(i)) == 1; });
        EXPECT_FALSE(app->Shows("station/stop"));
    }
    // Restarts are for streams that have played; a station that never started is not tried again.
    EXPECT_EQ(TimesLogged("Restarting"), 0);
    EXPECT_EQ(Preferences::GetString("radio_saved_station"), "");
}

TEST_F(MusicOnAir, AFrozenServerEndsInTheStoppedRowWithoutHoldingUpAFrame) {
    icecast.Freeze();
    app->Click("station#0/play");
    QElapsedTimer frame;
    qint64 longestFrameMs = 0;
    app->WaitUntil(
        [&] {
            // The condition runs once in each round of waiting, so the time since the last call is
            // the length of a frame. The first call has nothing to measure yet, which isValid
            // tells.
            if (frame.isValid()) longestFrameMs = std::max(longestFrameMs, frame.restart());
            frame.start();
            return TimesLogged("Could not start the station 'A'!") == 1;
        },
        "the station to give up");
    icecast.Thaw();
    EXPECT_FALSE(app->Shows("station/stop"));
    EXPECT_EQ(app->Text("station#0/elapsed"), "");
    // A frame here is a step and a short sleep of the harness; one that waited for the server would take seconds.
    EXPECT_LT(longestFrameMs, 1000);
}

TEST_F(MusicOnAir, ABrokenStreamIsRestartedTwice) {
    PlayFirst();
    BreakStream();
    icecast.Start();
    // The stream comes back under the same name with another tone, so hearing that one proves a
    // new connection and not a rest of buffered sound.
    icecast.Broadcast("low.mp3", HIGH_TONE);
    WaitForTone(HIGH_TONE);
    EXPECT_TRUE(app->Shows("station#0/stop"));

    // This time the server stays down, so the restart cannot succeed and the app has to give up.
    BreakStream();
    app->WaitUntil([] { return TimesLogged("Restarting station failed more than 3 times - giving up!") == 1; });
    // Time in which a further restart would show. The two in the log are those of both breaks
    // together.
    app->Advance(5);
    EXPECT_EQ(TimesLogged("Error occured -> Restarting station."), 2);
    EXPECT_TRUE(app->Shows("station#0/play"));

    // After giving up the station can still be started by hand; with the server down that fails
    // with its own message and leaves the row stopped.
    app->Click("station#0/play");
    app->WaitUntil([] { return TimesLogged("Could not start the station 'A'! Please try another station.") == 1; });
    EXPECT_TRUE(app->Shows("station#0/play"));
}

TEST_F(MusicOnAir, StartingAnotherStationCallsOffARestart) {
    PlayFirst();
    BreakStream();
    icecast.Start();
    icecast.Broadcast("high.ogg", HIGH_TONE);
    // Pressed while the restart of the first station is still pending. The five seconds after it
    // give that restart time to come, and it must neither replace the second station nor be logged
    // again.
    app->Click("station#1/play");
    app->Advance(5);
    EXPECT_TRUE(app->Shows("station#1/stop"));
    EXPECT_EQ(TimesLogged("Error occured -> Restarting station."), 1);
}

TEST(MusicUnderTheBoard, PlaysOnBesideThePieceSounds) {
    Icecast icecast;
    icecast.Broadcast("low.mp3", LOW_TONE);
    const QTemporaryDir folder;
    // Set up by hand here, as this test needs a real server with puzzles to play, which the
    // fixtures do not provide.
    Settings::Current().stationList = folder.filePath("stations.json");
    ASSERT_TRUE(
        WriteFile(Settings::Current().stationList, JsonArray().Add(Station("A", icecast.Url("low.mp3"))).Text()));
    const ServerProcess server;
    AppHarness app({.serviceUrl = server.Url(), .dataDirectory = folder.path()});
    app.WaitUntilOnline();
    app.OpenFromMenu("Music");
    app.WaitUntil([&] { return app.Shows("station#0/play"); }, "the station");
    const Listener listener;
    app.Click("station#0/play");
    const auto playsTheTone = [&] { return std::abs(listener.Level(LOW_TONE) - Icecast::TONE_LEVEL) < 0.02; };
    app.WaitUntil(playsTheTone, "the tone");

    app.Click("back");
    StartFromLibrary(app);
    app.WaitUntil(playsTheTone, "the tone under the board");
    // The loudest the stream alone gets, and then with a piece pressed home.
    const auto loudest = [&](std::size_t from) {
        const std::vector<StereoFrame> heard = listener.Heard();
        float peak = 0;
        for (std::size_t frame = from; frame < heard.size(); ++frame)
            peak = std::max(peak, std::abs(heard[frame].left));
        return peak;
    };
    const std::size_t beforeDrop = listener.Heard().size();
    // As many frames as the sample rate make one second, enough to measure the steady tone by
    // itself.
    app.WaitUntil([&] { return listener.Heard().size() > beforeDrop + SAMPLE_RATE; }, "a second of the stream");
    const float streamAlone = loudest(beforeDrop);
    const std::size_t atDrop = listener.Heard().size();
    PlacePieces(app, 1);
    // The tone goes on at its level, so a peak 30 percent above it must come from another sound,
    // that of the piece.
    app.WaitUntil([&] { return loudest(atDrop) > 1.3f * streamAlone; }, "the sound of the placed piece");
    // The piece's sound must not have stopped or lowered the music.
    EXPECT_TRUE(playsTheTone());
    EXPECT_EQ(Main::instance->page, Main::Page::Puzzle);
}
