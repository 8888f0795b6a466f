/*
 * Boots the app on scripted service replies, then reads and clicks the list of puzzle instances,
 * and checks the age and percentage texts apart from it. The fixture builds one bootstrap reply,
 * and its tests vary the instances and the removed ids in it. What the page shows is read back
 * through item paths, while plays and finishes are reported to it by direct calls. Answers for
 * later requests are scripted before the click that sends them.
 */
#include "app/harness/scripted_app.h"
#include "pages/formats.h"
#include "pages/instance_entry.h"
#include "pages/my_puzzles_page.h"

using testing::ElementsAre;

namespace {

class MyPuzzles : public ScriptedApp {
protected:
    // Defines puzzle 1 as a library puzzle and puzzle 2 as a custom one, so an instance passed in
    // has to refer to one of these. The removed ids travel as text, such as "14", beside the
    // instances and not inside them.
    static JsonObject Reply(const JsonArray& instances, const char* removed = "") {
        return {{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
                {"custom_puzzles", JsonArray().Add(ScriptedService::Puzzle(2, {{"custom_creator_id", 99}}))},
                {"username_map", JsonArray().Add(JsonObject{{"id", ScriptedService::USER_ID}, {"username", "Ada"}})},
                {"removed_instances", removed},
                {"instances", instances}};
    }

    void BootWith(const JsonArray& instances, const char* removed = "") { Boot(Reply(instances, removed)); }

    // The higher its id, the more recently an instance was played.
    static JsonArray InProgress(int count) {
        JsonArray instances;
        for (int id = 1; id <= count; ++id) instances.Add(ScriptedService::Instance(id, 1, {{"last_played_time", id}}));
        return instances;
    }

    // Keeps the order in which the rows are found, so the tests can check sorting as well as
    // presence. Items named instanceRow must be InstanceEntry objects, as the cast result is used
    // directly.
    std::vector<int> Ids(const QString& section) {
        std::vector<int> ids;
        for (QQuickItem* row : app.FindAll(section + "/instanceRow")) {
            ids.push_back(qobject_cast<InstanceEntry*>(row)->instanceID);
        }
        return ids;
    }

    // A part that the row does not show adds no text, so a row without a second button gives four
    // fields instead of five.
    QString Describe(const QString& row) {
        QStringList texts;
        for (const char* part : {"/line1", "/line2", "/line3", "/button1", "/button2"}) texts += app.Texts(row + part);
        return texts.join('|');
    }
};

}  // namespace

TEST(Formats, GiveAgesUpToADayAndRoundHalvesToEven) {
    Catalogue catalogue;
    // Puts the server clock more than two days ahead of the local one, so mixing up the two clocks
    // would change the results below.
    catalogue.serverTimeDelta = 200'000;
    // The period is the length of the unit in the text, and a part of a unit is dropped: 86399 s
    // is 23 h. A time in the future counts as 1 s ago.
    const std::tuple<int, const char*, int> cases[] = {{-5, "1 s ago", 1},      {59, "59 s ago", 1},
                                                       {60, "1 min ago", 60},   {3599, "59 min ago", 60},
                                                       {3600, "1 h ago", 3600}, {86399, "23 h ago", 3600}};
    for (const auto& [seconds, text, period] : cases) {
        const Age age = GetDateString(catalogue.GetCurrentServerTime() - seconds, catalogue);
        EXPECT_EQ(age.text, text);
        EXPECT_EQ(age.period, period);
    }
    // Noon on 5 March expressed in server time. Without the shift back by 200,000 s the date would
    // come out as 7 March.
    const Age old = GetDateString(QDateTime({2004, 3, 5}, {12, 0}).toSecsSinceEpoch() + 200'000, catalogue);
    EXPECT_EQ(old.text, "3/5/04");
    // A date does not change as time passes, so it has no period.
    EXPECT_FALSE(old.period);
    // A date is written as the player's language writes it.
    const std::pair<const char*, const char*> languages[] = {
        {"de", "05.03.04"}, {"ja", "2004/03/05"}, {"en", "3/5/04"}};
    // English comes last, which leaves it as the language for whatever runs next.
    for (const auto& [language, text] : languages) {
        Localization::SetLanguage(language);
        EXPECT_EQ(GetDateString(QDateTime({2004, 3, 5}, {12, 0}).toSecsSinceEpoch() + 200'000, catalogue).text, text);
    }
    // 1 of 40 is 2.5% and goes down to 2, 3 of 40 is 7.5% and goes up to 8. A total of zero gives
    // 0 instead of a division by zero.
    EXPECT_THAT((std::vector{Percent(1, 40), Percent(3, 40), Percent(0, 0)}), ElementsAre(2, 8, 0));
}

TEST_F(MyPuzzles, RowsSayHowFarAPuzzleIsAndKeepTheirAgeCurrent) {
    const int now = Catalogue::GetCurrentUnixTime();
    // 7300 s is 2 h and 100 s, so the text stays at 2 h even if the test runs slowly.
    const JsonObject done{{"num_pieces_placed", 25}, {"completion_time", now - 7300}};
    BootWith(JsonArray()
                 .Add(ScriptedService::Instance(1, 1, {{"num_connections_made", 20}, {"creation_time", now - 70}}))
                 .Add(ScriptedService::Instance(2, 1, JsonObject(done).Add("last_played_time", 5)))
                 .Add(ScriptedService::Instance(3, 2, done)));
    EXPECT_EQ(Describe("inProgress"), "25 pieces, 50% done|Host: Ada|Started 1 min ago|Continue");
    EXPECT_EQ(Describe("completed/instanceRow#0"), "25 pieces|Host: Ada|Completed 2 h ago|View|Play again");
    EXPECT_EQ(Describe("completed/instanceRow#1"), "25 pieces|Host: Ada|Completed 2 h ago|View");
    // 70 s and 61 s make 131 s, which is past the second minute. The row must update by itself, as
    // nothing is clicked.
    app.Advance(61);
    EXPECT_EQ(app.Text("inProgress/line3"), "Started 2 min ago");

    // One completed row has a second button, so the path needs no row number.
    app.Click("completed/button2");
    app.WaitForPage(Main::Page::Start);
    EXPECT_EQ(app.Text("startPage/pageTitle"), "Puzzle 1");
}

TEST_F(MyPuzzles, ShowsFourAndThenEightMoreAndFollowsPlay) {
    BootWith(InProgress(15), "14");
    EXPECT_THAT(Ids("inProgress"), ElementsAre(15, 13, 12, 11));
    EXPECT_FALSE(app.Shows("completed") || app.Shows("moreCompleted"));

    MyPuzzlesPage& page = *MyPuzzlesPage::instance;
    page.RecordPuzzlePlayed(Main::instance->GetInstanceInfo(9));
    app.Click("moreInProgress");
    // Playing 9 put it in front of the four rows, which made five. The click adds the next eight,
    // 10 down to 2 without 9 itself, and leaves 1 for the second click.
    EXPECT_THAT(Ids("inProgress"), ElementsAre(9, 15, 13, 12, 11, 10, 8, 7, 6, 5, 4, 3, 2));
    app.Click("moreInProgress");
    EXPECT_FALSE(app.Shows("moreInProgress"));

    // 13 is finished twice and must neither be listed twice nor move ahead of 9. Of the 14
    // instances left after the removal, 12 are still in progress.
    for (const int id : {13, 9, 13}) page.RecordPuzzleFinished(Main::instance->GetInstanceInfo(id));
    EXPECT_THAT(Ids("completed"), ElementsAre(9, 13));
    EXPECT_EQ(page.GetNumPuzzlesInProgress(), 12);
}

TEST_F(MyPuzzles, RemovesARowOnlyOnceTheServiceAgrees) {
    constexpr const char* REMOVE = "script/remove_instance.php";
    BootWith(InProgress(1));
    const auto remove = [&](const char* answer) {
        app.Click("remove");
        app.Click(answer);
    };
    // The right button declines. The single request counted further down shows that this round
    // sent none.
    remove("dialogRight");
    app.Settle();

    // A refusal leaves the row in place, which is why its remove button can be clicked again
    // afterwards.
    service.Answer(REMOVE, {R"({"success":"false","message":"user_not_found"})"});
    remove("dialogLeft");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/player_not_found"));
    ASSERT_EQ(service.RequestsFor(REMOVE).size(), 1u);
    EXPECT_TRUE(service.RequestsFor(REMOVE)[0].query.endsWith("&puzzle_instance_id=1"));

    service.Answer(REMOVE, {R"({"success":"true"})"});
    remove("dialogLeft");
    app.WaitFor("myPuzzlesPage/empty");
    // Filling the page again from the stored data must not bring the row back, so the removal has
    // to reach that data too.
    Main::instance->PopulateUI();
    EXPECT_FALSE(app.Shows("instanceRow"));
}

TEST_F(MyPuzzles, KeepTheAccountsRemovalsUntilALogInIntoAnotherAccount) {
    BootWith(InProgress(2), "2");
    EXPECT_THAT(Ids("inProgress"), ElementsAre(1));

    // The same account, told of no removal this time, keeps what it removed.
    service.AnswerBootstrap(Reply(InProgress(2)));
    // Read before connecting, because a later value is the sign that the second bootstrap has been
    // handled.
    const double before = Main::instance->prevConnectTime;
    Main::instance->Connect();
    app.WaitUntil([&] { return Main::instance->prevConnectTime > before; }, "the second bootstrap");
    EXPECT_THAT(Ids("inProgress"), ElementsAre(1));

    service.Answer("script/log_in.php", {R"({"success":"true","account_id":"other"})"});
    // The bootstrap after the log-in carries another user id, and with it the earlier removal of 2
    // no longer applies.
    service.AnswerBootstrap(Reply(InProgress(2)).Add("userID", ScriptedService::USER_ID + 1));
    app.OpenFromMenu("Settings");
    app.Click("logIn");
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/login_access_warning"));
    app.WaitForPage(Main::Page::LogIn);
    app.Type("username", "Bo");
    app.Type("password", "a secret");
    app.Click("submit");
    app.WaitUntil([&] { return Main::instance->userID == ScriptedService::USER_ID + 1; }, "the other account");
    app.WaitForPage(Main::Page::MyPuzzles);
    EXPECT_THAT(Ids("inProgress"), ElementsAre(2, 1));
}
