// The statistics page: the user's own counters and the service's leaderboards.
#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "engine/core/clock.h"
#include "pages/stats_page.h"
#include "support/server_process.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Both the scripted answer and the count of requests go by this name, so Answer and Fetches speak
// of the same request.
constexpr const char* RANKS = "ranks.json";
// The order matters: it is that of the first four counters, on which OwnRanked relies, and the
// scripted tests pick a board by its index. BOARDS[1], for example, is filled from
// "num_pieces_connected".
const QString BOARDS[] = {"connectionsMonthly", "connectionsAllTime", "completedMonthly", "completedAllTime"};

// Each board's rows as "rank name value", the own one marked with a star.
QStringList RowsOf(AppHarness& app, const QString& board) {
    QStringList rows;
    // The order of the child items is taken as the order of the rows. Children of another type and
    // hidden rows are skipped, so the result holds just what a user sees.
    for (auto* row : app.Find("statsPage/" + board + "/rows")->childItems()) {
        auto* entry = qobject_cast<RankEntry*>(row);
        if (!entry || !entry->isVisible()) continue;
        rows += QString("%1 %2 %3%4")
                    .arg(entry->rankText.Text(), entry->usernameText.Text(), entry->valueText.Text(),
                         entry->backgroundImage.IsShown() ? "*" : "");
    }
    return rows;
}

// Makes a board's answer with falling values: Ranks(10, 3) runs from "Player 1" with 500 to
// "Player 10" with 491, and the entry at index 3 carries the user's own id. The default of -1
// matches no index, so nobody on the board is the user.
JsonArray Ranks(int count, int ownPosition = -1) {
    JsonArray ranks;
    for (int i = 0; i < count; ++i) {
        const int id = i == ownPosition ? ScriptedService::USER_ID : 1000 + i;
        ranks.Add(JsonObject{{"name", "Player " + std::to_string(i + 1)}, {"id", id}, {"val", 500 - i}});
    }
    return ranks;
}

// Runs the page against scripted answers, so a test decides what the boards hold and when the
// answer comes, and can count the requests.
class Leaderboards : public ScriptedApp {
protected:
    void Answer(const JsonObject& ranks) { service.Answer(RANKS, {.body = QByteArray::fromStdString(ranks.Text())}); }

    void Open() {
        app.OpenFromMenu("Stats");
        app.Settle();
    }

    // Counts requests as they arrive, including those whose answer is still held back.
    size_t Fetches() const { return service.RequestsFor(RANKS).size(); }
};

// The own counters, "label: value" a line, and the value of each board's own row, in the counters' order.
QStringList OwnCounters(AppHarness& app) { return app.Text("statsPage/own/counters").split('\n').mid(0, 5); }

QStringList OwnRanked(AppHarness& app) {
    QStringList values;
    for (const QString& board : BOARDS) {
        for (const QString& row : RowsOf(app, board)) {
            // The value is the last field, so spaces in a name do no harm: "1 Player 4 497*" gives
            // "497*", and without its star "497".
            if (row.endsWith('*')) values << row.section(' ', -1).chopped(1);
        }
    }
    return values;
}

// Finishes a new puzzle and leaves it; gives its number of connections.
int FinishAPuzzle(AppHarness& app) {
    StartFromLibrary(app);
    // Read while the puzzle is still open, before LeavePuzzle.
    const int connections = Main::instance->puzzleInstance->NumConnections();
    PlacePieces(app, Board().PiecesScattered());
    app.Advance(4);
    LeavePuzzle(app);
    return connections;
}

}  // namespace

// Plays two puzzles on a real server and compares three sources with one another: the number of
// connections of the puzzles themselves, the page's counters, and the boards. A second app with
// the same options then reads the counters afresh.
TEST(Statistics, ShowWhatWasPlayed) {
    ServerProcess server;
    const QTemporaryDir data;
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path()};
    // The name and the shown counters are kept outside the block, because the first app ends with
    // it and the second is compared with them.
    QString name;
    QString shown;
    {
        AppHarness app(options);
        const int connections = FinishAPuzzle(app);
        name = Main::instance->username;

        app.OpenFromMenu("Stats");
        app.WaitUntil([&] { return !RowsOf(app, "completedAllTime").isEmpty(); }, "the leaderboards");
        app.Screenshot("stats");
        // The user is the only player on this new server, so the sole row has rank 1 and carries
        // the star.
        EXPECT_THAT(RowsOf(app, "completedAllTime"), ElementsAre("1 " + name + " 1*"));
        EXPECT_THAT(RowsOf(app, "completedMonthly"), ElementsAre("1 " + name + " 1*"));
        EXPECT_THAT(RowsOf(app, "connectionsAllTime"), ElementsAre(QString("1 %1 %2*").arg(name).arg(connections)));
        EXPECT_EQ(app.Text("statsPage/connectionsAllTime/title"), "Connections made all time");
        // The change to an upright window and back must not lose or alter the rows.
        app.Resize({540, 1170});
        app.Screenshot("stats_upright");
        EXPECT_THAT(RowsOf(app, "completedAllTime"), ElementsAre("1 " + name + " 1*"));
        app.Resize({1280, 720});

        // The counters follow play at once, and a finish soon after the last fetch brings the boards up to date.
        const QString once = QString::number(connections);
        // OwnCounters cuts the text to five lines, which leaves out the line with the date. That
        // one is checked at the end.
        EXPECT_THAT(
            OwnCounters(app),
            ElementsAre("Connections made this month: " + once, "Connections made all time: " + once,
                        "Puzzles completed this month: 1", "Puzzles completed all time: 1", "Puzzles played: 1"));
        // The sum covers both puzzles: with 100 connections in the first and 80 in the second,
        // both connection counters and both connection boards must show 180.
        const QString twice = QString::number(connections + FinishAPuzzle(app));
        app.OpenFromMenu("Stats");
        // Waits for the new value and not merely for a row, since the row of the earlier fetch
        // would satisfy that at once.
        app.WaitUntil([&] { return RowsOf(app, "completedAllTime") == QStringList{"1 " + name + " 2*"}; },
                      "the boards to count the second finish");
        EXPECT_THAT(OwnRanked(app), ElementsAre(twice, twice, "2", "2"));
        EXPECT_THAT(
            OwnCounters(app),
            ElementsAre("Connections made this month: " + twice, "Connections made all time: " + twice,
                        "Puzzles completed this month: 2", "Puzzles completed all time: 2", "Puzzles played: 2"));
        shown = app.Text("statsPage/own/counters");
    }
    // The service's own counters, read at the next start, are those that the page showed.
    const QString counters = OtherApp(options).Do([](AppHarness& app) {
        app.WaitUntilOnline();
        app.OpenFromMenu("Stats");
        return app.Text("statsPage/own/name") + '\n' + app.Text("statsPage/own/counters");
    });
    // Builds the date without leading zeros and with the year cut to two digits: 7 March 2025
    // becomes "3/7/25".
    const QString today = QDate::currentDate().toString("M/d/") + QString::number(QDate::currentDate().year() % 100);
    // The first line is the name and the rest are the counters, as the step in the other process
    // joined them.
    EXPECT_EQ(counters.section('\n', 0, 0), name);
    EXPECT_EQ(counters.section('\n', 1), shown);
    EXPECT_THAT(counters.toStdString(), HasSubstr("Puzzles completed this month: 2\nPuzzles completed all time: 2\n"
                                                  "Puzzles played: 2\nPlaying since: " +
                                                  today.toStdString()));
}

TEST_F(Leaderboards, ShowTenRowsThenTwentyMoreAndMarkTheOwnOne) {
    Boot();
    // The sizes are chosen around the limits: 10 entries just fill the first showing, 11 leave one
    // over, 50 need two clicks for more, and the last board has an entry with neither name nor
    // value.
    Answer({{"num_pieces_connected_monthly", Ranks(10, 3)},
            {"num_pieces_connected", Ranks(11)},
            {"num_puzzles_completed_monthly", Ranks(50)},
            {"num_puzzles_completed", JsonArray().Add(JsonObject{{"id", 5}})}});
    Open();
    app.WaitUntil([&] { return !RowsOf(app, BOARDS[0]).isEmpty(); }, "the leaderboards");

    const QStringList tenth = RowsOf(app, BOARDS[0]);
    ASSERT_EQ(tenth.size(), 10);
    // Index 3 is rank 4, and its value is 500 - 3 = 497. The star shows that the row was matched
    // by the user's id, for its name is like the others.
    EXPECT_EQ(tenth[3], "4 Player 4 497*");
    EXPECT_EQ(tenth[9], "10 Player 10 491");
    // The number after # counts from zero, so #3 is the own row and #4 the one below it. The two
    // must differ in text colour as well as in background.
    const auto* own = qobject_cast<RankEntry*>(app.Find("connectionsMonthly/rankRow#3"));
    const auto* other = qobject_cast<RankEntry*>(app.Find("connectionsMonthly/rankRow#4"));
    EXPECT_EQ(own->valueText->property("color").value<QColor>().name(), "#1a1a1a");
    EXPECT_EQ(other->valueText->property("color").value<QColor>().name(), "#e6dbc7");
    EXPECT_FALSE(app.Shows("connectionsMonthly/more"));

    EXPECT_EQ(RowsOf(app, BOARDS[1]).size(), 10);
    // A click adds up to twenty rows, but here one is left, so 10 becomes 11 and the control goes
    // away.
    app.Click("connectionsAllTime/more");
    EXPECT_EQ(RowsOf(app, BOARDS[1]).size(), 11);
    EXPECT_FALSE(app.Shows("connectionsAllTime/more"));

    // The first batch is what shows without a click, hence the test for more than 10 below. One
    // click gives 10 + 20 = 30 with more to come, a second gives 50 and ends the list.
    const std::pair<int, bool> batches[] = {{10, true}, {30, true}, {50, false}};
    for (const auto& [rows, more] : batches) {
        if (rows > 10) app.Click("completedMonthly/more");
        EXPECT_EQ(RowsOf(app, BOARDS[2]).size(), rows);
        EXPECT_EQ(app.Shows("completedMonthly/more"), more) << rows;
    }
    EXPECT_EQ(RowsOf(app, BOARDS[2]).last(), "50 Player 50 451");
    // What is missing reads as nothing.
    EXPECT_THAT(RowsOf(app, BOARDS[3]), ElementsAre("1  0"));

    // Showing the page again keeps what show-more added.
    app.OpenFromMenu("Library");
    Open();
    EXPECT_EQ(RowsOf(app, BOARDS[2]).size(), 50);
    // The second showing came soon after the first and used the rows at hand, without a new
    // request.
    EXPECT_EQ(Fetches(), 1U);
}

TEST_F(Leaderboards, AreFetchedAtMostEveryTwoMinutesUnlessTheFetchFailed) {
    Boot();
    // The JSON breaks off in the middle, so the request is answered but its body cannot be read.
    service.Answer(RANKS, {.body = "{\"num_pieces_connected\": ["});
    Open();
    EXPECT_THAT(app.AnswerDialog().toStdString(), HasSubstr("Something went wrong: {\"num_pieces_connected\": ["));
    // Called directly, since an empty board offers no control to click. It must cope with having
    // no entries.
    StatsPage::instance->OnClick_ShowMoreConnectionsAllTime();
    EXPECT_TRUE(RowsOf(app, BOARDS[1]).isEmpty());
    app.OpenFromMenu("Library");

    // No time is let pass here: after a failure the next showing may fetch at once.
    Answer({{"num_pieces_connected", Ranks(3)}});
    Open();
    app.WaitUntil([&] { return RowsOf(app, BOARDS[1]).size() == 3; }, "the second fetch");

    Answer({{"num_pieces_connected", Ranks(4)}});
    // The waits add up from the second fetch: at 100 and 110 seconds the count stays at 2, and
    // once 120 are reached the next showing makes it 3. The failed fetch is part of the count.
    const std::pair<double, size_t> showings[] = {{100, 2}, {10, 2}, {10, 3}};
    for (const auto& [wait, fetches] : showings) {
        app.OpenFromMenu("Library");
        app.Advance(wait);
        Open();
        if (fetches == 3) app.WaitUntil([&] { return RowsOf(app, BOARDS[1]).size() == 4; }, "the third fetch");
        EXPECT_EQ(Fetches(), fetches) << wait;
    }
    // The board without an array keeps its rows, and the empty ones show no control.
    EXPECT_FALSE(app.Shows("statsPage/connectionsMonthly/more"));
}

TEST_F(Leaderboards, ANewerFetchEndsAnOlderOneThatStillWaits) {
    Boot();
    // While the answer is held, the request is counted but the page gets nothing until Release.
    service.Answer(RANKS, {.body = QByteArray::fromStdString(JsonObject{{"num_pieces_connected", Ranks(11)}}.Text()),
                           .held = true});
    Open();
    // Else the first fetch may be ended before its request is sent.
    app.WaitUntil([&] { return Fetches() == 1; }, "the first fetch");
    app.OpenFromMenu("Library");
    Open();
    app.WaitUntil([&] { return Fetches() == 2; }, "the second fetch");
    service.Release();
    app.WaitUntil([&] { return !RowsOf(app, BOARDS[1]).isEmpty(); }, "the rows");
    // Leaves time for a late answer to the first fetch to do its work, so that the checks below
    // would notice it.
    app.Advance(1);
    EXPECT_EQ(RowsOf(app, BOARDS[1]).size(), 10);
    EXPECT_TRUE(app.Shows("statsPage/connectionsAllTime/more"));
}

// Boards fetched while the save of a finish or a move is on its way would leave it out, and the next showing would
// take them as up to date.
TEST_F(Leaderboards, WaitForTheSaveThatIsOnItsWay) {
    constexpr int INSTANCE = 352;
    service.Answer("images/1.jpg", {ScriptedService::Png(Qt::darkCyan, {400, 300})});
    service.Answer("script/load_state.php", {R"({"success":"true"})"});
    // Loading is answered at once, but the save stays open until Release, which holds the app in
    // the state under test.
    service.Answer("script/save_state.php", {.body = R"({"success":"true"})", .held = true});
    Boot({{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
          {"instances", JsonArray().Add(ScriptedService::Instance(INSTANCE, 1))}});
    Main::instance->JoinPuzzle(INSTANCE, false);
    // The list of members is the reply to the join, so it is sent only after the command has been
    // seen on the link.
    app.WaitUntil([&] { return service.linkBytes.contains(R"({"command":"join_game")"); }, "the join");
    service.SendMessage(R"({"command":"members","members":[{"id":17,"username":"Ada"}]})");
    app.WaitForPage(Main::Page::Puzzle);
    // One placed piece is enough to give the app something to save when the puzzle is left.
    PlacePieces(app, 1);
    LeavePuzzle(app);
    app.WaitUntil([&] { return !service.RequestsFor("script/save_state.php").empty(); }, "the save");

    Answer({{"num_pieces_connected", Ranks(3, 0)}});
    Open();
    // The page is open for a second and must not ask for the boards, because the save has not been
    // answered.
    app.Advance(1);
    EXPECT_EQ(Fetches(), 0U);
    service.Release();
    // The rows come without the page being opened again: the end of the save sets off the fetch
    // that was put off.
    app.WaitUntil([&] { return RowsOf(app, BOARDS[1]).size() == 3; }, "the rows");
    EXPECT_EQ(Fetches(), 1U);
}
