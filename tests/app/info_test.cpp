// The page about the open puzzle: how far it has come, and who made its connections.
#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "app/harness/url_catcher.h"
#include "pages/formats.h"
#include "pages/info_page.h"
#include "support/server_process.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// "name: connections (percent%)" for each row, in the order shown.
QStringList Members(AppHarness& app) {
    QStringList members;
    for (QQuickItem* row : app.Find("infoPage/members")->childItems()) {
        // The cast gives null for a child of another type, and rows that are hidden are passed
        // over, so the result is what a player would see.
        const auto* entry = qobject_cast<PlayerConnectionsEntry*>(row);
        if (entry && entry->isVisible()) members += entry->usernameText.Text() + ": " + entry->connectionsText.Text();
    }
    return members;
}

// Plants puzzle records straight in Main, so that a test can fix every figure on the page without
// playing for it. Each test boots the app before its first Show.
class PuzzleInfoPage : public ScriptedApp {
protected:
    // Opens the page on a record of the app's own making, without a board.
    void Show(JsonObject instanceKeys, JsonObject puzzleKeys = {}) {
        Main& main = *Main::instance;
        // The record goes through text and the parser, so PuzzleInfo reads it as parsed JSON. The
        // instance below refers to this puzzle by its id, 1.
        main.RecordPuzzleInfo(PuzzleInfo(Json::Parse(ScriptedService::Puzzle(1, std::move(puzzleKeys)).Text())));
        main.puzzleInstance = std::make_shared<PuzzleInstanceInfo>(
            Json::Parse(ScriptedService::Instance(1, 1, std::move(instanceKeys)).Text()));
        // A second Show in the same test finds the page open already. Going back first means that
        // it is entered anew with the new record.
        if (main.page == Main::Page::Info) main.NavigateBack();
        main.NavigateToPage(Main::Page::Info, false);
        app.Settle();
    }

    // Runs while the app still exists, so the planted instance, which has no board behind it, is
    // gone before the app is taken down.
    void TearDown() override { Main::instance->puzzleInstance.reset(); }
};

}  // namespace

TEST(PuzzleInfo, ShowsTheConnectionsOfEachMember) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    const QString code = StartFromLibrary(app);
    PlacePieces(app, 5);

    OtherApp guest({.serviceUrl = server.Url()});
    guest.Do(
        [](AppHarness& app, QString code) {
            JoinByCode(app, code);
            PlacePieces(app, 2);
        },
        code);
    const int guestID = guest.Do([](AppHarness&) { return Main::instance->userID; });
    const InstancePtr instance = Main::instance->puzzleInstance;
    // The guest plays in another process, so its connections arrive here by way of the server, at
    // a time this app does not control.
    app.WaitUntil([&] { return instance->ConnectionsMadeBy(guestID) > 0; }, "the guest's connections");
    app.WaitUntil([&] { return !app.Shows("banner"); }, "the banner to go");

    app.Click("puzzleControls/info");
    app.Settle();
    app.Screenshot("info");
    const Main& main = *Main::instance;
    const int total = instance->NumConnections();
    // Builds the expected row from the instance's own counts, in the form that Members gives.
    // Percentages with fixed figures are checked in the fixture's tests.
    const auto row = [&](int userID) {
        const int made = instance->ConnectionsMadeBy(userID);
        return QString("%1: %2 (%3%)").arg(main.GetUsername(userID)).arg(made).arg(Percent(made, total));
    };
    EXPECT_THAT(Members(app), ElementsAre(row(main.userID), row(guestID)));
    // Explains the order expected above: the user who made more connections is listed first.
    EXPECT_GT(instance->ConnectionsMadeBy(main.userID), instance->ConnectionsMadeBy(guestID));
    // The 7 is the host's 5 pieces and the guest's 2.
    EXPECT_THAT(app.Text("infoPage/stats").toStdString(),
                HasSubstr(QString("Pieces placed: 7 of %1").arg(instance->NumPieces()).toStdString()));
    EXPECT_THAT(app.Text("infoPage/stats").toStdString(),
                HasSubstr(QString(" by %1").arg(main.username).toStdString()));

    app.Resize({540, 1170});
    app.Screenshot("info_upright");
    EXPECT_EQ(Members(app).size(), 2);

    app.Click("infoPage/back");
    app.Settle();
    EXPECT_EQ(main.page, Main::Page::Puzzle);
}

// A board of 4 by 2 has 8 pieces and 3 * 2 + 4 * 1 = 10 possible connections, and every percentage
// of connections is a share of those 10, not of the 3 made. Members come by falling count, and
// here the higher id leads among equals: 3 before 1, and 17 before 4. The player is listed with 0
// though the record has no count for them, and id 4 has no name in the map. Of the 3725.9 seconds,
// 3600 + 120 + 5 are shown and the fraction is dropped.
TEST_F(PuzzleInfoPage, CountsPercentsAndTimesAndOrdersTheMembers) {
    Boot({{"username_map", JsonArray()
                               .Add(JsonObject{{"id", ScriptedService::USER_ID}, {"username", "Ada"}})
                               .Add(JsonObject{{"id", 1}, {"username", "Bea"}})
                               .Add(JsonObject{{"id", 2}, {"username", "Cy"}})
                               .Add(JsonObject{{"id", 3}, {"username", "Dee"}})}});
    // Noon keeps the start, 86400 seconds earlier, on the day before even if the clocks changed by
    // an hour in between.
    const int completed = QDateTime({2024, 3, 5}, {12, 0}).toSecsSinceEpoch();
    Show({{"width", 4},
          {"height", 2},
          {"num_connections_made", 3},
          {"creation_time", completed - 86400},
          {"completion_time", completed},
          {"time_elapsed", 3725.9},
          {"num_connections_made_by_member", JsonObject{{"1", 5}, {"2", 9}, {"3", 5}, {"4", 0}}}});
    EXPECT_EQ(app.Text("infoPage/stats"),
              "Pieces placed: 0 of 8 (0%)\n"
              "Connections made: 3 of 10 (30%)\n"
              "Started on 3/4/24 by Ada\n"
              "Completed on 3/5/24 in 1 h 2 min 5 s");
    EXPECT_THAT(Members(app),
                ElementsAre("Cy: 9 (90%)", "Dee: 5 (50%)", "Bea: 5 (50%)", "Ada: 0 (0%)", "<unknown>: 0 (0%)"));
    EXPECT_FALSE(app.Shows("infoPage/about"));

    // 5 of 40 is 12.5 percent, and 5 of 200 is 2.5.
    Show({{"width", 5}, {"height", 5}, {"num_connections_made_by_member", JsonObject{{"1", 5}}}});
    // A board of 5 by 5 has 4 * 5 + 5 * 4 = 40 possible connections, and the half in 12.5 is not
    // rounded up.
    EXPECT_THAT(Members(app), ElementsAre("Bea: 5 (12%)", "Ada: 0 (0%)"));
    EXPECT_THAT(app.Text("infoPage/stats").toStdString(), testing::Not(HasSubstr("Completed")));

    // A timer that makes no sense reads as none.
    Show({{"completion_time", completed}, {"time_elapsed", "1e999"}});
    // 1e999 is beyond the range of a double, and must not reach the page as an endless time.
    EXPECT_THAT(app.Text("infoPage/stats").toStdString(), HasSubstr("Completed on 3/5/24 in 0 h 0 min 0 s"));
}

TEST_F(PuzzleInfoPage, OpensTheLinkOnlyWhenItIsPressed) {
    Boot();
    // Has to exist before the first click, or a press on the link would start the desktop's own
    // browser.
    UrlCatcher catcher;
    Show({}, {{"description", "Painted in <b>1890</b>."},
              {"link_text", "More by <i>the</i> artist"},
              {"link_url", "https://example.org/artist"}});
    EXPECT_EQ(app.Text("infoPage/description"), "Painted in <b>1890</b>.");
    // The link is rich text, so tags in the service's words are escaped, while the description
    // above keeps its tags as plain characters. The href is only a fixed word; the real address
    // comes from the record when the link is pressed.
    EXPECT_EQ(app.Text("infoPage/link"), "<a href=\"link\">More by &lt;i&gt;the&lt;/i&gt; artist</a>");
    app.Click("infoPage/stats");
    app.Click("infoPage/about");
    EXPECT_TRUE(catcher.opened.isEmpty());
    app.Click("infoPage/link");
    EXPECT_THAT(catcher.opened, ElementsAre("https://example.org/artist"));
}
