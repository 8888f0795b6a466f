// A workshop run by its host for three members, each an app of its own, against the real server.
#include <gmock/gmock.h>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "net/relay.h"
#include "social/breakout_entries.h"
#include "social/chat_panel.h"
#include "social/workshop_page.h"
#include "support/server_process.h"

using testing::UnorderedElementsAre;

namespace {

// How many member apps run and how many rows and assignments the host must see. Some texts below
// have the number written into them, such as "Deal members (3)", and so do the expected shares "1"
// and "2", so a change here needs those changed too.
constexpr int MEMBERS = 3;

// A path without "#n" matches every row of its kind, so this counts them, while "#0" in other
// calls picks one. No match gives 0.
int Rows(AppHarness& app, const QString& path) { return static_cast<int>(app.FindAll(path).size()); }

// The menu is used only when the list is not already open. Someone who has just left a workshop is
// on that page, so EnterFromList can follow LeaveWorkshop directly.
void OpenWorkshops(AppHarness& app) {
    app.WaitUntilOnline();
    if (Main::instance->page != Main::Page::Workshops) app.OpenFromMenu("Workshops");
}

// The code is typed in capitals with spaces around it, while the host's page shows it in lower
// case, so every join here also checks that neither case nor outer spaces matter.
void JoinWithCode(AppHarness& app, QString code) {
    OpenWorkshops(app);
    app.Type("workshopsPage/code", "  " + code.toUpper() + " ");
    app.Click("workshopsPage/codeButton");
    app.WaitForPage(Main::Page::Workshop);
    app.Settle();
}

// Takes the top row of the list, which is enough here because the test creates a single workshop
// on its server.
void EnterFromList(AppHarness& app) {
    OpenWorkshops(app);
    app.Click("workshopsPage/workshopRow#0/enter");
    app.WaitForPage(Main::Page::Workshop);
    app.Settle();
}

// Going back asks for confirmation first. The page changes only after the dialog is answered, so
// the wait has to come last.
void LeaveWorkshop(AppHarness& app) {
    app.Click("workshopPage/back");
    app.AnswerDialog();
    app.WaitForPage(Main::Page::Workshops);
}

// Compares the whole text and not just whether a banner is showing, so one left over from an
// earlier message does not end the wait.
void AwaitBanner(AppHarness& app, QString text) {
    app.WaitUntil([&] { return app.Shows("banner") && app.Text("banner") == text; }, "the banner " + text);
}

// The button appears only once the news that the rooms are open has reached this app, hence the
// wait before the click.
void EnterRoom(AppHarness& app) {
    app.WaitFor("workshopPage/enterRoom");
    app.Click("workshopPage/enterRoom");
    app.WaitForPage(Main::Page::Puzzle);
}

// The chat button is pressed only while the chat is inactive, so a further line goes into the
// panel that is already open.
void Say(AppHarness& app, QString line) {
    if (!Main::instance->chatActive) app.Click("chat");
    app.Type("chatInput", line);
    app.Click("chatPanel/send");
}

// Looks for the line anywhere in the log, so whatever the log puts around it, such as a name, does
// not matter.
void AwaitChatLine(AppHarness& app, QString line) {
    app.WaitUntil([&] { return Main::instance->chatPanel->chatLog.contains(line); }, "the line " + line);
}

// What the tiles say of who plays, "1 of 2 playing", in room order.
QStringList Playing() {
    QStringList lines;
    for (const auto* tile : Main::instance->workshopPage->breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>()) {
        lines << tile->textLine1.Text();
    }
    return lines;
}

// The text is compared as a whole, so "10% complete" is not taken for "0% complete". With no tiles
// the answer is true, so the number of rooms has to be checked separately.
bool EveryRoomHasProgress() {
    const auto tiles = Main::instance->workshopPage->breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>();
    return std::ranges::none_of(tiles, [](const auto* tile) { return tile->textLine3.Text() == "0% complete"; });
}

// How many the deal sent to each room, in room order.
QStringList Shares() {
    const auto& workshop = Main::instance->workshop;
    QStringList shares;
    for (const int room : workshop->puzzles) {
        // The projection picks the room out of each member-to-room pair. With three members dealt
        // to two rooms the list is "2", "1" or "1", "2"; a room without members would give "0".
        const auto count = std::ranges::count(workshop->room_assignments, room, &std::pair<const int, int>::second);
        shares << QString::number(count);
    }
    return shares;
}

// The room that each member row has chosen, as its drop-down names it, and the names on the tiles of those rooms.
std::pair<QStringList, QStringList> RoomNamesOfMembers() {
    const WorkshopPage& page = *Main::instance->workshopPage;
    const auto tiles = page.breakoutPuzzlesContent.Rows<BreakoutPuzzleEntry>();
    QStringList chosen;
    QStringList onTiles;
    for (const WorkshopMemberEntry* row : page.membersContent.Rows<WorkshopMemberEntry>()) {
        // An index outside the options gives an empty string rather than a failure, and the check
        // of the names in the test then catches it.
        chosen << row->breakoutDropdown.Options().value(row->breakoutDropdown.Index());
        const auto tile = std::ranges::find(tiles, row->GetBreakoutInstanceID(), &BreakoutPuzzleEntry::instanceID);
        // Keeps what stands before the first colon of the tile's title, so "Breakout 1: Harbour"
        // would give "Breakout 1". A row without a matching tile adds an empty string, which keeps
        // both lists equally long and in step.
        onTiles << (tile == tiles.end() ? "" : (*tile)->titleText.Text().section(':', 0, 0));
    }
    return {chosen, onTiles};
}

// Waits until each member's lobby says the text, and gives what the last one's said before.
void AwaitHint(std::vector<std::unique_ptr<OtherApp>>& members, const QString& hint) {
    for (auto& member : members) {
        // The text is handed to Do as an argument because the function run in the member's app
        // captures nothing from the test. The members are waited for one after another.
        member->Do(
            [](AppHarness& app, QString hint) {
                app.WaitUntil([&] { return app.Text("workshopPage/lobbyHint") == hint; }, "the hint " + hint);
            },
            hint);
    }
}

// Works on its own copy, so the same shares can be put into several forms. Each %1 in the form is
// replaced: "2" in "%1 of %1 playing" becomes "2 of 2 playing".
QStringList Expected(QStringList shares, const char* form) {
    for (QString& share : shares) share = QString(form).arg(share);
    return shares;
}

}  // namespace

// One long story in which each stage builds on the last: create, join, deal, open, play, close,
// leave and return. Host and members meet only through the server, so an act on one side is
// followed by a wait on the other before anything is checked. Inside Do, Main::instance is the
// member's own.
TEST(WorkshopRun, AHostRunsRoomsForThreeMembersWhoComeBackToFindEverythingAsItWas) {
    ServerProcess server;
    AppHarness host({.serviceUrl = server.Url()});
    // Two recent puzzles of the host's become the rooms.
    StartFromLibrary(host);
    LeavePuzzle(host);
    StartFromLibrary(host);
    LeavePuzzle(host);

    OpenWorkshops(host);
    host.Click("workshopsPage/create");
    host.AnswerDialog();
    host.WaitForPage(Main::Page::Workshop);
    host.Settle();
    // Copied, because the members need the code in their own apps. It is shown in lower case
    // whatever its stored form.
    const QString code = Main::instance->workshop->join_code;
    EXPECT_EQ(host.Text("workshopPage/joinCode"), "Join code: " + code.toLower());
    EXPECT_EQ(Rows(host, "workshopPage/candidate"), 2);
    EXPECT_FALSE(host.Shows("workshopPage/enterRoom"));

    host.Type("workshopPage/titleInput", "  Evening class ");
    host.Press(Qt::Key_Return);
    // The page title takes the new text without its outer spaces. Waiting for it here matters, as
    // the members are expected to find this title when they join.
    host.WaitUntil([&] { return host.Text("workshopPage/pageTitle") == "Evening class"; }, "the new title");
    // An added puzzle leaves the candidates and the next one moves up, so the same path
    // "candidate#0" serves for both. The wait between the clicks keeps the second from hitting the
    // old row.
    host.Click("workshopPage/candidate#0/add");
    host.WaitUntil([&] { return Rows(host, "workshopPage/room") == 1; }, "the first room");
    host.Click("workshopPage/candidate#0/add");
    host.WaitUntil([&] { return Rows(host, "workshopPage/room") == 2; }, "the second room");
    EXPECT_TRUE(host.Shows("workshopPage/noCandidates"));

    std::vector<std::unique_ptr<OtherApp>> members;
    for (int i = 0; i < MEMBERS; ++i) {
        members.push_back(std::make_unique<OtherApp>(AppHarness::Options{.serviceUrl = server.Url()}));
        const QString title = members.back()->Do(
            [](AppHarness& app, QString code) {
                JoinWithCode(app, code);
                // A wrong state inside a member's app is reported by throwing, while values to
                // compare are returned and checked in the test.
                if (app.Shows("workshopPage/adminPanel")) throw std::runtime_error("A member sees the host's panel");
                return app.Text("workshopPage/pageTitle");
            },
            code);
        EXPECT_EQ(title, "Evening class");
    }
    // The host has no row of its own: four people are in the group, but three rows are expected.
    host.WaitUntil([&] { return Rows(host, "workshopPage/member") == MEMBERS; }, "the members' rows");
    AwaitHint(members, "This is the workshop's lobby. Chat and talk here until the host gives you a room.");
    host.Screenshot("workshop-host-wide");
    members[0]->Do([](AppHarness& app) { app.Screenshot("workshop-member-wide"); });
    // Upright, the host's panel lies beneath the lobby and is still reached.
    host.Resize({540, 1170});
    host.Screenshot("workshop-host-upright");
    // Compares the third name on screen with the name of the third row's user, so the order on the
    // page and the order of Rows must agree.
    EXPECT_EQ(host.Text("workshopPage/member#2/name"),
              Main::instance->GetUsername(
                  Main::instance->workshopPage->membersContent.Rows<WorkshopMemberEntry>().at(2)->userID));
    members[0]->Do([](AppHarness& app) {
        app.Resize({540, 1170});
        app.Screenshot("workshop-member-upright");
        app.Resize({1280, 720});
    });

    host.Type("workshopPage/message", "Rooms open in a minute");
    host.Click("workshopPage/messageButton");
    for (auto& member : members) {
        member->Do([](AppHarness& app) { AwaitBanner(app, "Rooms open in a minute"); });
    }
    AwaitBanner(host, "Rooms open in a minute");

    // Two rooms, three members: the deal sends two to one room and one to the other.
    host.Click("workshopPage/selectAll");
    host.Screenshot("workshop-host-upright-rooms");
    host.Resize({1280, 720});
    // The button counts the selection, so this also shows that selecting all took in every member
    // row.
    EXPECT_EQ(host.Text("workshopPage/assign"), "Deal members (3) to rooms (2)");
    host.Click("workshopPage/assign");
    // A reference to the pointer in Main, not a copy of it. After the host leaves and enters again
    // it refers to the workshop then current, which the later comparison with the saved deal
    // relies on.
    const auto& workshop = Main::instance->workshop;
    host.WaitUntil([&] { return workshop->room_assignments.size() == MEMBERS; }, "the deal");
    const QStringList shares = Shares();
    // Which room gets two members is left open, so the order is ignored here, and later texts are
    // built from the shares actually dealt.
    EXPECT_THAT(shares, UnorderedElementsAre("1", "2"));
    for (const WorkshopMemberEntry* row : Main::instance->workshopPage->membersContent.Rows<WorkshopMemberEntry>()) {
        EXPECT_EQ(row->GetBreakoutInstanceID(), workshop->RoomOf(row->userID));
    }
    // A room has one name, on its tile and among the choices of each member row.
    const auto [chosen, onTiles] = RoomNamesOfMembers();
    EXPECT_EQ(chosen, onTiles);
    // Two empty names would also count as equal above, so the names themselves are checked as
    // well.
    EXPECT_THAT(chosen, testing::Each(testing::AnyOf("Breakout 1", "Breakout 2")));
    EXPECT_EQ(Main::instance->workshopPage->breakoutPuzzleList, QStringList({"None", "Breakout 1", "Breakout 2"}));
    AwaitHint(members, "The host has given you a room. Chat and talk here until the rooms open.");
    host.Scroll("workshopPage/member#0", -3);
    host.Screenshot("workshop-host-dealt");

    // The same button opens and closes the rooms: this click opens them and the next one closes
    // them.
    host.Click("workshopPage/openClose");
    AwaitHint(members, "Your room is open: enter it when you are ready. Leaving it brings you back here.");
    host.Screenshot("workshop-host-rooms-open");
    members[0]->Do([](AppHarness& app) { app.Screenshot("workshop-member-room-open"); });
    for (auto& member : members) {
        member->Do([](AppHarness& app) {
            EnterRoom(app);
            // Placing pieces in every room is what moves each tile off "0% complete", both now and
            // after the host's return.
            PlacePieces(app, 2);
        });
    }
    const QStringList allPlaying = Expected(shares, "%1 of %1 playing");
    host.WaitUntil([&] { return Playing() == allPlaying; }, "the tiles to show who plays");
    host.WaitUntil(EveryRoomHasProgress, "the rooms' progress");
    host.Screenshot("workshop-host-playing");

    // From inside a room, the whole group hears a member.
    members[0]->Do([](AppHarness& app) { Say(app, "Corners first!"); });
    AwaitChatLine(host, "Corners first!");
    for (auto& member : members) member->Do([](AppHarness& app) { AwaitChatLine(app, "Corners first!"); });

    // Closing brings the members out of their puzzles but keeps the deal, so the lobby tells them
    // they have a room and not that they are waiting for one.
    host.Click("workshopPage/openClose");
    for (auto& member : members) {
        member->Do([](AppHarness& app) {
            app.WaitForPage(Main::Page::Workshop);
            if (app.Shows("workshopPage/enterRoom")) throw std::runtime_error("The rooms are still offered");
        });
    }
    AwaitHint(members, "The host has given you a room. Chat and talk here until the rooms open.");
    const QStringList nobodyPlaying = Expected(shares, "0 of %1 playing");
    host.WaitUntil([&] { return Playing() == nobodyPlaying; }, "the tiles to show that nobody plays");

    // Leaving and entering again.
    const QString membersView = members[1]->Do([](AppHarness& app) {
        LeaveWorkshop(app);
        if (Main::instance->workshop) throw std::runtime_error("The workshop is still current");
        EnterFromList(app);
        return app.Text("workshopPage/pageTitle") + "/" +
               QString::number(Main::instance->workshop->RoomOf(Main::instance->userID) != -1);
    });
    EXPECT_EQ(membersView, "Evening class/1");
    // A real copy of the map, taken before the host leaves, since the reference above will then
    // show the workshop as it is entered anew.
    const std::map<int, int> dealt = workshop->room_assignments;
    LeaveWorkshop(host);
    EXPECT_EQ(host.Text("workshopsPage/workshopRow#0/title"), "Evening class");
    EnterFromList(host);
    EXPECT_EQ(workshop->room_assignments, dealt);
    EXPECT_EQ(Rows(host, "workshopPage/room"), 2);
    // The member rows depend on who is in the group, so they are waited for, while the rooms and
    // the deal must be there on entering.
    host.WaitUntil([&] { return Rows(host, "workshopPage/member") == MEMBERS; }, "the members' rows");
    for (const WorkshopMemberEntry* row : Main::instance->workshopPage->membersContent.Rows<WorkshopMemberEntry>()) {
        EXPECT_EQ(row->GetBreakoutInstanceID(), dealt.at(row->userID));
    }
    EXPECT_TRUE(EveryRoomHasProgress());
    EXPECT_EQ(Playing(), nobodyPlaying);

    // A member who speaks for the host is not heard.
    members[2]->Do([](AppHarness& app) {
        // The event names the host as its sender although a member's app sends it. The title must
        // stay as it was on the host's page and on another member's.
        Relay::ToGroup(Main::instance->workshop->id, JsonObject{{"command", RelayedEvent::WORKSHOP_CHANGE_TITLE},
                                                                {"title", "Taken over"},
                                                                {"sender_user_id", Main::instance->workshop->host}}
                                                         .Text(Closing::TrailingComma));
        app.Advance(1);
    });
    host.Type("workshopPage/message", "Still mine");
    host.Click("workshopPage/messageButton");
    // This message is sent after the false title, so its arrival gives a point at which to look at
    // the title, rather than looking too early and passing by luck.
    AwaitBanner(host, "Still mine");
    EXPECT_EQ(host.Text("workshopPage/pageTitle"), "Evening class");
    EXPECT_EQ(members[0]->Do([](AppHarness& app) {
        AwaitBanner(app, "Still mine");
        return app.Text("workshopPage/pageTitle");
    }),
              "Evening class");
}
