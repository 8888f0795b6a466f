// Workshops on a scripted service: the list, the ways in and out, and what a lobby believes of the events it hears.
#include "social/workshops_page.h"
#include "app/harness/scripted_app.h"
#include "engine/core/clock.h"
#include "net/handle_input_events.h"
#include "net/network.h"
#include "pages/formats.h"
#include "play/vdk_jigsaw.h"
#include "social/breakout_entries.h"
#include "social/workshop_page.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

constexpr int OWN_ID = ScriptedService::USER_ID;
// Someone other than the app's own user, so by default the app is a plain member. Tests that need
// it to be the host pass OWN_ID to Workshop instead.
constexpr int HOST_ID = 5;
constexpr int WORKSHOP_ID = 7;
constexpr int ROOM_ID = 40;
constexpr const char* JOIN_BY_CODE = "script/join_workshop_by_code.php";
// Compared with the sent command letter for letter, including the comma before the brace. The "7"
// is WORKSHOP_ID written out, as it is in other expected texts below, so they change together.
constexpr const char* JOIN_GROUP = R"({"command":"join_group","group_id":"7",})";

// Gives each test an app on a scripted service. Open starts the app on the list and has to come
// first; JoinLobby then plays both the service's and the group's part to get into a workshop.
// Receive and SendMembers provide what is heard there.
class WorkshopLobby : public ScriptedApp {
protected:
    static JsonObject Record(int id, const char* title, int created) {
        return {{"id", id}, {"title", title}, {"host", HOST_ID}, {"creation_time", created}};
    }

    // A reader takes the first of two equal keys, so the given ones come first.
    static JsonObject Workshop(int host = HOST_ID, JsonObject keys = {}) {
        // Given keys win over the defaults, so a test states only what differs, such as
        // {"puzzles", "53"}. With the default host the member list reads "5,17".
        return keys.Append({{"id", WORKSHOP_ID},
                            {"title", "Tuesday group"},
                            {"host", host},
                            {"join_code", "AbC123"},
                            {"members", QString("%1,%2").arg(host).arg(OWN_ID)},
                            {"puzzles", ""},
                            {"room_assignments", JsonObject{}},
                            {"rooms_open", false},
                            {"creation_time", 1000}});
    }

    // The start data has to be complete before this call, because the app takes its workshops and
    // puzzles from it while booting.
    void Open(JsonObject bootstrap = {}) {
        Boot(std::move(bootstrap));
        app.OpenFromMenu("Workshops");
    }

    void AnswerJoin(JsonObject workshop) {
        service.Answer(
            JOIN_BY_CODE,
            {QByteArray::fromStdString(JsonObject{{"success", "true"}, {"workshop", std::move(workshop)}}.Text())});
    }

    void TypeCode(const QString& code) {
        app.Type("workshopsPage/code", code);
        app.Click("workshopsPage/codeButton");
    }

    // Hands the event straight to the dispatcher instead of sending it over the link, so its
    // effect on the data can be checked at once. A page may still need a Step to show it.
    static void Receive(const JsonObject& message) {
        HandleInputEvents::Dispatch(QByteArray::fromStdString(message.Text()));
    }

    // Everyone in the lobby, and those named playing in a room, over the link.
    void SendMembers(std::initializer_list<int> ids, std::initializer_list<int> inGame = {}) {
        JsonArray members;
        for (const int id : ids) {
            members.Add(JsonObject{{"id", id},
                                   {"username", QString("Member %1").arg(id)},
                                   {"in_game", std::ranges::count(inGame, id) > 0}});
        }
        // The time of the last list is noted before sending, so the wait ends with this list and
        // not with one from an earlier join.
        const double sent = Main::instance->membersReceivedTime;
        service.SendMessage(
            QByteArray::fromStdString(JsonObject{{"command", "group_members"}, {"members", members}}.Text()));
        app.WaitUntil([&] { return Main::instance->membersReceivedTime > sent; }, "the members");
    }

    // The order matters. The answer is scripted before the code is typed, and the link must be up
    // or the join is refused. The member list is sent only after join_group has gone out, as it is
    // the group's reply that opens the lobby.
    void JoinLobby(JsonObject workshop, std::initializer_list<int> members) {
        AnswerJoin(std::move(workshop));
        app.WaitUntil([] { return Network::instance->socketReady; }, "the link");
        const auto joins = [&] { return service.Commands().count(JOIN_GROUP); };
        // A test may join more than once and the commands of earlier joins stay recorded, so the
        // wait is for one more than before.
        const qsizetype before = joins();
        TypeCode("AbC123");
        app.WaitUntil([&] { return joins() > before; }, "join_group");
        SendMembers(members);
        app.WaitForPage(Main::Page::Workshop);
        app.Settle();
    }

    QStringList Titles() { return app.Texts("workshopsPage/workshopRow/title"); }
};

}  // namespace

TEST_F(WorkshopLobby, AreListedNewestFirstAndJoinedByACodeAsTyped) {
    // The records come in neither order: the page has to sort them by creation time, newest first,
    // while the list in Main is sorted by id.
    Open({{"workshops",
           JsonArray().Add(Record(1, "Old", 100)).Add(Record(3, "Newest", 300)).Add(Record(2, "Mid", 200))}});
    EXPECT_THAT(Titles(), ElementsAre("Newest", "Mid", "Old"));
    EXPECT_THAT(Main::instance->workshop_record_list,
                ElementsAre(testing::Field(&WorkshopRecord::id, 1), testing::Field(&WorkshopRecord::id, 2),
                            testing::Field(&WorkshopRecord::id, 3)));
    app.Screenshot("workshops");

    // Without a link even a valid code stops at the connection message, so all four cases can be
    // tried without a request reaching the service.
    Network::instance->CloseSocket();
    // Each code fails a different check. " abc12 " is seven characters long but five without its
    // spaces, so the length is measured after trimming; "abc-12" is long enough but holds a
    // hyphen; the last is valid and fails only for want of a link.
    const std::pair<const char*, const char*> cases[] = {
        {"   ", "Messages/enter_join_code"},
        {" abc12 ", "Messages/code_not_long_enough"},
        {"abc-12", "Messages/codes_contain"},
        {" AbC123 ", "Messages/cant_connect_multiplayer_please_check"},
    };
    for (const auto& [code, term] : cases) {
        TypeCode(code);
        EXPECT_EQ(app.AnswerDialog(), Tr(term)) << code;
    }
    EXPECT_TRUE(service.RequestsFor(JOIN_BY_CODE).empty());

    JoinLobby(Workshop(), {HOST_ID, OWN_ID});
    // The code is sent without spaces but with its capitals and small letters as typed.
    EXPECT_EQ(service.RequestsFor(JOIN_BY_CODE).at(0).query.split('&').last(), "join_code=AbC123");
    EXPECT_EQ(app.Text("workshopPage/pageTitle"), "Tuesday group");
    EXPECT_FALSE(app.Shows("workshopPage/adminPanel"));
    app.Screenshot("workshop-member");

    app.Click("workshopPage/back");
    app.AnswerDialog();
    app.WaitForPage(Main::Page::Workshops);
    EXPECT_FALSE(Main::instance->workshop);
    EXPECT_THAT(service.Commands(), Contains(R"({"command":"exit_group","group_id":"7",})"));
    // The joined workshop has been added to the list, and its creation time of 1000 puts it above
    // "Newest" with 300.
    EXPECT_THAT(Titles(), ElementsAre("Tuesday group", "Newest", "Mid", "Old"));

    // A workshop already listed is not listed twice.
    JoinLobby(Workshop(), {HOST_ID, OWN_ID});
    app.Click("workshopPage/back");
    app.AnswerDialog();
    app.WaitForPage(Main::Page::Workshops);
    // Three from the start data and the joined one, which has now been entered twice.
    EXPECT_EQ(Titles().size(), 4);
    app.Click("back");
    app.Settle();
    EXPECT_EQ(Main::instance->page, Main::Page::Library);
}

TEST_F(WorkshopLobby, AreLeftWhenTheGroupDoesNotAnswerOrTheLinkIsLost) {
    Open();
    AnswerJoin(Workshop());
    app.WaitUntil([] { return Network::instance->socketReady; }, "the link");
    TypeCode("AbC123");
    // Makes sure that the service has answered and the group has been asked, so the silence that
    // follows is the group's.
    app.WaitUntil([&] { return service.Commands().contains(JOIN_GROUP); }, "join_group");
    // Moves time past the wait for the member list, which is deliberately not sent.
    app.Advance(21);
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/cant_connect_multiplayer_please_check"));
    EXPECT_EQ(Main::instance->page, Main::Page::Workshops);
    EXPECT_FALSE(Main::instance->workshop);
    // Any word from the server ends its wait for an answer, which would cost the link.
    service.SendMessage(R"({"command":"ping"})");

    // Joining must still work after a failed attempt, so nothing of that attempt may remain in the
    // way.
    JoinLobby(Workshop(), {HOST_ID, OWN_ID});
    EXPECT_TRUE(Main::instance->workshopMuteButtonShown.value());
    service.CloseLink();
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/connection_lost"));
    // Only leaving the lobby is required here, not which page comes next. The mute button has to
    // go together with the workshop.
    EXPECT_NE(Main::instance->page, Main::Page::Workshop);
    EXPECT_FALSE(Main::instance->workshop);
    EXPECT_FALSE(Main::instance->workshopMuteButtonShown.value());
}

// Every event is received twice, first from the app's own user, when nothing may change, and then
// from the host, when it must take effect.
TEST_F(WorkshopLobby, AMemberHearsTheHostAloneAndEntersTheRoomOnceItIsOpen) {
    Open();
    JoinLobby(Workshop(), {HOST_ID, OWN_ID});
    const auto& workshop = Main::instance->workshop;
    const auto title = [&] { return app.Text("workshopPage/pageTitle"); };
    // A hidden banner reads as an empty string, which lets the message case have a "before" value
    // like the others.
    const auto banner = [&] { return app.Shows("banner") ? app.Text("banner") : QString(); };
    const auto room = [&] { return workshop->RoomOf(OWN_ID); };
    struct Case {
        JsonObject event;
        std::function<QString()> seen;
        QString before;
        QString after;
    };
    // The marked-up message must keep its tags as plain text. The order counts too: the third
    // event gives the room and the fourth opens it, and entering needs both.
    const Case cases[] = {
        {{{"command", "workshop_change_title"}, {"title", "Taken"}}, title, "Tuesday group", "Taken"},
        {{{"command", "workshop_message"}, {"message", "Hello <b>all</b>"}}, banner, "", "Hello <b>all</b>"},
        {{{"command", "workshop_set_breakout_puzzle"}, {"breakout_puzzle", ROOM_ID}},
         [&] { return QString::number(room()); },
         "-1",
         QString::number(ROOM_ID)},
        {{{"command", "workshop_breakouts_open_or_close"}, {"open", "true"}},
         [&] { return QString::number(workshop->rooms_open); },
         "0",
         "1"},
    };
    for (const Case& forged : cases) {
        // Adds the sender to a copy, since the same event is used again with another sender in the
        // second loop.
        Receive(JsonObject(forged.event).Add("sender_user_id", OWN_ID));
        app.Step();
        EXPECT_EQ(forged.seen(), forged.before) << forged.event.Text();
    }
    EXPECT_FALSE(app.Shows("workshopPage/enterRoom"));
    for (const Case& genuine : cases) {
        Receive(JsonObject(genuine.event).Add("sender_user_id", HOST_ID));
        app.Step();
        EXPECT_EQ(genuine.seen(), genuine.after) << genuine.event.Text();
    }
    EXPECT_TRUE(app.Shows("workshopPage/enterRoom"));
    // A room of -1 takes the assignment away. The rooms are still open, yet the button must
    // disappear.
    Receive({{"command", "workshop_set_breakout_puzzle"}, {"breakout_puzzle", -1}, {"sender_user_id", HOST_ID}});
    app.Step();
    EXPECT_FALSE(app.Shows("workshopPage/enterRoom"));
}

TEST_F(WorkshopLobby, AHostCountsOnlyProgressThatAMemberReportsOfARoom) {
    const JsonObject room = ScriptedService::Instance(ROOM_ID, 1, {{"host", OWN_ID}, {"creation_time", 1}});
    // Both puzzles belong to the host, but only 40 is listed as a room of the workshop, so 41
    // serves as a puzzle the host knows that is not a room.
    Open({{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
          {"instances", JsonArray().Add(room).Add(ScriptedService::Instance(41, 1, {{"host", OWN_ID}}))}});
    JoinLobby(Workshop(OWN_ID, {{"puzzles", QString::number(ROOM_ID)}}), {OWN_ID, HOST_ID});
    const auto progress = [] { return Main::instance->GetInstanceInfo(ROOM_ID)->num_pieces_placed; };
    const int before = progress();
    // The first report names a real room but comes from 99, who is not in the group; the second
    // comes from a member but concerns puzzle 41. Either one must leave the counts alone.
    const std::tuple<int, int, int> ignored[] = {{99, ROOM_ID, 9}, {HOST_ID, 41, 9}};
    for (const auto& [sender, instance, placed] : ignored) {
        Receive({{"command", "workshop_puzzle_progress"},
                 {"sender_user_id", sender},
                 {"puzzle_instance_id", instance},
                 {"num_pieces_placed", placed}});
        EXPECT_EQ(progress(), before) << sender << " " << instance;
    }
    EXPECT_EQ(Main::instance->GetInstanceInfo(41)->num_pieces_placed, 0);
    Receive({{"command", "workshop_puzzle_progress"},
             {"sender_user_id", HOST_ID},
             {"puzzle_instance_id", ROOM_ID},
             {"num_pieces_placed", 6}});
    // The same sender and room as in the mixed cases above, now together, are accepted. The tile
    // must show the new share straight away, without a Step.
    EXPECT_EQ(progress(), 6);
    const auto* tile = Main::instance->workshopPage->breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>().at(0);
    EXPECT_EQ(tile->textLine3.Text(),
              Tr("General/percent_complete", {{"percent", Percent(6, tile->instanceInfo->NumPieces())}}));
}

TEST_F(WorkshopLobby, AHostIsOfferedOwnPuzzlesOfTheLastWeekThatAreNoRoomsYet) {
    constexpr int WEEK = WorkshopPage::CANDIDATE_MAX_AGE;
    const int now = static_cast<int>(Clock::Unix());
    // Takes an age rather than a time, counted back from one fixed "now", so the expected dates
    // below can be worked out from the same value.
    const auto instance = [&](int id, int age, int host = OWN_ID) {
        return ScriptedService::Instance(id, 1, {{"host", host}, {"creation_time", now - age}});
    };
    // Newest first they are 51, 52, 53, 54, 55, 56: a stranger's, a room, and one just too old end the offer.
    Open({{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
          {"instances", JsonArray()
                            .Add(instance(54, WEEK - 60))
                            .Add(instance(52, 100, HOST_ID))
                            .Add(instance(51, 10))
                            .Add(instance(56, WEEK + 500))
                            .Add(instance(53, 200))
                            .Add(instance(55, WEEK + 60))}});
    // Makes 53 a room already, which is the only reason it is not offered, as it is the host's own
    // and recent.
    JoinLobby(Workshop(OWN_ID, {{"puzzles", "53"}}), {OWN_ID});
    std::vector<int> offered;
    for (const auto* row : Main::instance->workshopPage->breakoutCandidatesContent.Rows<BreakoutCandidateEntry>()) {
        offered.push_back(row->instanceID);
    }
    // 51 and 54 remain. 54 lies 60 inside the age limit and 55 lies 60 beyond it, so the limit is
    // tested from both sides.
    EXPECT_THAT(offered, ElementsAre(51, 54));
    EXPECT_THAT(app.Texts("workshopPage/candidate/started"),
                ElementsAre(Tr("General/started_date", {{"date", Tr("General/less_than_hour")}}),
                            Tr("General/started_date", {{"date", FormatDate(now - WEEK + 60, *Main::instance)}})));
    // With only the host present there is nobody to deal to, so the page says so and leaves out
    // the deal button.
    EXPECT_TRUE(app.Shows("workshopPage/noMembers"));
    EXPECT_FALSE(app.Shows("workshopPage/assign"));
}

TEST_F(WorkshopLobby, PlayInARoomIsReportedToTheHostInStepsOfTenPercent) {
    Open();
    JoinLobby(Workshop(), {HOST_ID, OWN_ID});
    // ProgressHandler reports on the current puzzle, so one is put in place by hand instead of
    // being opened. It is removed again at the end.
    Main::instance->puzzleInstance = std::make_shared<PuzzleInstanceInfo>();
    Main::instance->puzzleInstance->id = ROOM_ID;
    const auto sent = [&] {
        QByteArrayList commands = service.Commands();
        commands.removeIf([](const QByteArray& command) { return !command.contains("workshop_puzzle_progress"); });
        return commands;
    };
    const auto reports = [&] { return sent().size(); };
    // A report is due when a multiple of ten is reached or passed: 9.9 to 10.2 passes 10, but 10
    // to 19.9 stays within one step. Reaching 100 counts as well, from 99.5 as from 95.
    const std::tuple<float, float, bool> cases[] = {
        {9.9f, 10.2f, true}, {10, 19.9f, false}, {91, 99.9f, false}, {99.5f, 100, true}, {95, 100, true}};
    for (const auto& [before, after, reported] : cases) {
        const qsizetype earlier = reports();
        Main::instance->workshopPage->ProgressHandler(before, after, 7);
        // A frame for the command to go out, and a report that is surely sent after it to wait for.
        Main::instance->workshopPage->ProgressHandler(0, 100, 7);
        // The second call, from 0 to 100, is always reported, so one report is expected at least
        // and two if the case itself is reported.
        const qsizetype expected = earlier + 1 + (reported ? 1 : 0);
        app.WaitUntil([&] { return reports() >= expected; }, "the reports");
        // The wait ends as soon as there are enough reports. The extra time lets a surplus one
        // come in, which the exact comparison then catches.
        app.Advance(0.1);
        EXPECT_EQ(reports(), expected) << before << " to " << after;
    }
    // The quotes are escaped because the event travels as a string inside the group command. It
    // carries the sender 17, the puzzle 40 and the 7 pieces given to the handler.
    EXPECT_THAT(sent().first().toStdString(),
                testing::HasSubstr(R"(\"sender_user_id\":17,\"puzzle_instance_id\":40,\"num_pieces_placed\":7)"));
    Main::instance->puzzleInstance.reset();
}

TEST_F(WorkshopLobby, AHostsNewTitleIsCheckedStoredAndOnlyThenAnnounced) {
    constexpr const char* MODIFY = "script/modify_workshop.php";
    Open();
    JoinLobby(Workshop(OWN_ID), {OWN_ID});
    // Counts what was sent to the group, which is separate from the request that stores the title.
    const auto announcements = [&] {
        QByteArrayList commands = service.Commands();
        commands.removeIf([](const QByteArray& command) { return !command.contains("workshop_change_title"); });
        return commands.size();
    };
    const auto retitle = [&](const QString& typed) {
        app.Type("workshopPage/titleInput", typed);
        app.Press(Qt::Key_Return);
        app.Advance(0.2);
    };
    const QString longest(WorkshopPage::MAX_TITLE_LENGTH, QChar('a'));
    // A title one character too long and a blank one are replaced by the current title. The third
    // equals the current title once trimmed, so there is nothing to store and the field keeps what
    // was typed.
    const std::pair<QString, QString> refused[] = {
        {longest + "a", "Tuesday group"}, {"   ", "Tuesday group"}, {" Tuesday group ", " Tuesday group "}};
    for (const auto& [typed, shown] : refused) {
        retitle(typed);
        EXPECT_EQ(app.Text("workshopPage/titleInput"), shown) << typed;
    }
    EXPECT_TRUE(service.RequestsFor(MODIFY).empty());

    // Scripted only now, after the check that none of the refused titles led to a request.
    service.Answer(MODIFY, {R"({"success":"true"})"});
    retitle(" Wednesday group ");
    app.WaitUntil([&] { return announcements() == 1; }, "the announcement");
    EXPECT_THAT(service.RequestsFor(MODIFY).back().query.toStdString(),
                testing::EndsWith("workshop_id=7&command=modify_title&int_val=-1&string_val=Wednesday%20group"));
    // The scripted service does not send the announcement back to the app, so the page still shows
    // the old title although the new one has been stored and announced.
    EXPECT_EQ(app.Text("workshopPage/pageTitle"), "Tuesday group") << "Only the group event changes the title";

    service.Answer(MODIFY, {R"({"success":"false","message":"unexpected"})"});
    // A title of exactly the greatest length passes the check and reaches the service, whose
    // refusal is shown in a dialog and must not be announced.
    retitle(longest);
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/error") + " 'unexpected'");
    // One request for the stored title and one for the refused one, while the announcements stay
    // at one.
    EXPECT_EQ(service.RequestsFor(MODIFY).size(), 2);
    EXPECT_EQ(announcements(), 1);
}

TEST_F(WorkshopLobby, AFinishedRoomLeadsBackToTheLobby) {
    service.Answer("images/1.jpg", {ScriptedService::Png(Qt::darkCyan, {400, 300})});
    // Success without any saved state, so the puzzle can open without earlier progress.
    service.Answer("script/load_state.php", {R"({"success":"true"})"});
    service.Answer("script/save_state.php", {R"({"success":"true"})"});
    Open({{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
          {"instances", JsonArray().Add(ScriptedService::Instance(ROOM_ID, 1))}});
    JoinLobby(Workshop(OWN_ID, {{"puzzles", QString::number(ROOM_ID)}}), {OWN_ID});

    Main::instance->JoinPuzzle(ROOM_ID, false);
    // The list of players answers join_game, so it is sent only after that command has been seen.
    // It names the app's own user, 17, and the puzzle page is expected to open after it.
    app.WaitUntil([&] { return service.linkBytes.contains("join_game"); }, "join_game");
    service.SendMessage(R"({"command":"members","members":[{"id":17,"username":"Ada"}]})");
    app.WaitForPage(Main::Page::Puzzle);
    // Completes the puzzle directly, since the test is about what follows: the panel must offer
    // the way back to the workshop.
    Main::instance->jigsaw->CompletePuzzle();
    app.WaitUntil([] { return Main::instance->finishedPanelOpen.value(); }, "the finished panel");
    app.Settle();
    app.Screenshot("room-finished");
    EXPECT_EQ(app.Text("finishedPanel/return"), Tr("General/return_to_workshop"));

    app.Click("finishedPanel/return");
    app.WaitForPage(Main::Page::Workshop);
    // The workshop has to stay current during play in a room, or there would be no lobby to return
    // to.
    EXPECT_TRUE(Main::instance->workshop);
}
