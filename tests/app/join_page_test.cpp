/*
 * Tests the pages that list other people's puzzles: joining by code or invitation, and browsing
 * the open ones. Open boots the app with a small library and goes to a page through the menu.
 * After that, news reaches the app in two ways, as replies scripted on the service and as game
 * events handed to the dispatcher. Most checks compare the ids of the rows, in order, with what
 * that news should have left.
 */
#include "social/join_page.h"

#include "app/harness/scripted_app.h"
#include "net/handle_input_events.h"
#include "net/network.h"
#include "pages/instance_entry.h"

using testing::Contains;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

constexpr int HOST_ID = 5;

class OthersPuzzles : public ScriptedApp {
protected:
    static JsonObject Instance(int id, int puzzleID = 1) {
        // The play time equals the id, so a higher id was played later and belongs nearer the top.
        return ScriptedService::Instance(id, puzzleID, {{"host", HOST_ID}, {"last_played_time", id}});
    }

    void Open(const char* menuEntry, const JsonArray& invitations = {}) {
        // Puzzle 2 is in the library but marked as removed, so that a test can offer an instance
        // of it.
        Boot({{"all_puzzles",
               JsonArray().Add(ScriptedService::Puzzle(1)).Add(ScriptedService::Puzzle(2, {{"removed", true}}))},
              {"invitations", invitations}});
        app.OpenFromMenu(menuEntry);
    }

    void Answer(const char* path, JsonObject keys) {
        service.Answer(path, {QByteArray::fromStdString(keys.Add("success", "true").Text())});
    }

    static void Receive(const JsonObject& event) {
        // Goes past the socket, so that an event comes exactly when the test wants it.
        HandleInputEvents::Dispatch(QByteArray::fromStdString(event.Text()));
    }

    std::vector<int> Ids() {
        std::vector<int> ids;
        for (QQuickItem* row : app.FindAll("instanceRow")) ids.push_back(qobject_cast<InstanceEntry*>(row)->instanceID);
        return ids;
    }
};

}  // namespace

TEST_F(OthersPuzzles, ACodeIsCheckedBeforeItIsTried) {
    Open("Join");
    app.Screenshot("join-empty");
    // The last code below passes every check, as Cyrillic letters count as letters, and goes on to
    // need the connection. With the socket closed it ends in a dialog too.
    Network::instance->CloseSocket();
    const std::pair<const char*, const char*> cases[] = {
        {"   ", "Messages/enter_join_code"},
        {" abc12 ", "Messages/code_not_long_enough"},
        {"abc-12", "Messages/codes_contain"},
        {" абв123 ", "Messages/cant_connect_multiplayer_please_check"},
    };
    // Spaces at the ends do not count towards the length, so " abc12 " is one short of six. The
    // field still keeps the text as it was typed.
    for (const auto& [code, term] : cases) {
        app.Type("code", code);
        app.Click("codeButton");
        EXPECT_EQ(app.AnswerDialog(), Tr(term));
        EXPECT_EQ(app.Text("code"), code);
    }
}

// Of the 13 invitations 4 are shown at first, and the button adds 8. That leaves one hidden, so
// the button stays until the host withdraws an invitation and all 12 that remain fit.
TEST_F(OthersPuzzles, InvitationsComeInStepsAndFollowTheirHost) {
    JsonArray invitations;
    for (int id = 1; id <= 13; ++id) invitations.Add(Instance(id));
    Open("Join", invitations);
    EXPECT_THAT(Ids(), ElementsAre(13, 12, 11, 10));
    app.Screenshot("join");
    app.Click("showMore");
    EXPECT_THAT(Ids(), SizeIs(12));

    Receive({{"command", "invitation_cancelled"}, {"sender_user_id", 6}, {"puzzle_instance_id", 1}});
    EXPECT_TRUE(app.Shows("showMore")) << "Only the host withdraws";
    Receive({{"command", "invitation_cancelled"}, {"sender_user_id", HOST_ID}, {"puzzle_instance_id", 1}});
    EXPECT_FALSE(app.Shows("showMore"));

    // The second event comes while the first is being looked up.
    Answer("script/get_puzzle_instance.php",
           {{"puzzle", ScriptedService::Puzzle(3)}, {"puzzle_instance", Instance(20, 3)}});
    // 13 is in the list already and needs no lookup. 20 is looked up twice, yet must be added
    // once: 12 + 1 = 13 invitations.
    for (const int id : {13, 20, 20}) Receive({{"command", "invitation_sent"}, {"puzzle_instance_id", id}});
    // Waits for both replies to be logged. The closing quote keeps "puzzle_instance_id" from being
    // counted.
    app.WaitUntil([] { return CustomLogHandler::logString.count("\"puzzle_instance\"") == 2; });
    EXPECT_THAT(Ids(), ElementsAre(20, 13, 12, 11));
    EXPECT_THAT(Main::instance->puzzle_invitation_list, SizeIs(13));
    EXPECT_THAT(service.RequestsFor("script/get_puzzle_instance.php"), SizeIs(2));
}

TEST_F(OthersPuzzles, OpenOnesAreListedWithTheirCountsAndRefreshedWhileShown) {
    constexpr const char* LIST = "script/get_open_puzzles.php";
    Answer(LIST, {{"open_puzzles",
                   JsonArray().Add(Instance(15)).Add(Instance(22, 2)).Add(Instance(23, 9)).Add(Instance(8))}});
    Open("OpenPuzzles");
    app.WaitUntil([&] { return service.linkBytes.contains("request_player_counts"); });
    EXPECT_THAT(service.Commands(), Contains(R"({"command":"request_player_counts","game_ids":[15,22,23,8],})"));
    // 22 belongs to the removed puzzle, and 23 to puzzle 9, which the library does not have.
    EXPECT_THAT(Ids(), ElementsAre(15, 8));

    Receive({{"command", "player_counts"}, {"counts", JsonObject{{"15", "3"}, {"22", 1}}}});
    // The key "x" is no id, and it spoils the whole event: the count of 2 for instance 8 is not
    // taken either. The "3" in the event before is accepted although it is a string.
    Receive({{"command", "player_counts"}, {"counts", JsonObject{{"8", 2}, {"x", 1}}}});
    const auto online = [](int count) { return Tr("General/num_players_online", {{"number", count}}); };
    EXPECT_THAT(app.Texts("line3"), ElementsAre(online(3), online(0)));
    app.Screenshot("open-puzzles");

    app.Click("back");
    app.Settle();
    EXPECT_EQ(Main::instance->page, Main::Page::Library);
    app.OpenFromMenu("OpenPuzzles");
    service.Answer(LIST, {R"({"success":"false","message":"unexpected"})"});
    app.Advance(30);
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/error") + " 'unexpected'");
    // One request was for the first opening and one for the refresh that failed, so coming back to
    // the page cost no third. The failure leaves the rows in place.
    EXPECT_THAT(service.RequestsFor(LIST), SizeIs(2));
    EXPECT_THAT(Ids(), ElementsAre(15, 8));

    // A successful reply without a list reads as an empty one and clears the rows.
    Answer(LIST, {});
    app.Advance(30);
    app.WaitFor("empty");
    EXPECT_THAT(Ids(), ElementsAre());
}

// Open puzzles is entered from the statistics page here, and Back must not return there.
TEST_F(OthersPuzzles, BackFromOpenOnesGoesHomeWhenNoBrowsingPageOpenedThem) {
    Answer("script/get_open_puzzles.php", {{"open_puzzles", JsonArray()}});
    service.Answer("ranks.json", {"[]"});
    Open("Stats");
    app.OpenFromMenu("OpenPuzzles");
    app.WaitFor("openPuzzlesPage/empty");
    app.Click("openPuzzlesPage/back");
    app.Settle();
    EXPECT_EQ(Main::instance->page, Main::Page::Library) << "Home, while no puzzle is in progress";
}
