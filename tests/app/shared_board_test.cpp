// One board with two scripted members, 20 and 30: what goes out over the link, and what comes in while joining.
#include "app/harness/scripted_app.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "net/relay.h"
#include "play/vdk_jigsaw.h"

using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

constexpr int INSTANCE = 352;

// The user's one puzzle in progress, with its picture, and a service that takes every save.
class OnePuzzle : public ScriptedApp {
protected:
    // The answers are scripted before the start, so that the first request already finds one.
    // Loading succeeds without sending a board, so the pieces a join shows do not come from the
    // service.
    void BootWithPuzzle(JsonObject instanceKeys) {
        service.Answer("images/1.jpg", {ScriptedService::Png(Qt::darkCyan, {400, 300})});
        service.Answer("script/load_state.php", {R"({"success":"true"})"});
        service.Answer("script/save_state.php", {R"({"success":"true"})"});
        Boot({{"all_puzzles", JsonArray().Add(ScriptedService::Puzzle(1))},
              {"instances", JsonArray().Add(ScriptedService::Instance(INSTANCE, 1, std::move(instanceKeys)))}});
    }
};

class SharedBoard : public OnePuzzle {
protected:
    // 17 is the user and also the host; 20 and 30 are the other members.
    void SetUp() override { BootWithPuzzle({{"players", "17,20,30"}}); }

    // Up to the request to save, which member 20 gets. Then the test may send what the members do meanwhile.
    void BeginJoin() {
        // JoinPuzzle only starts the join. The app asks for a save once the service has listed the
        // members, so the list is held back until join_game was seen.
        Main::instance->JoinPuzzle(INSTANCE, false);
        AwaitCommand("join_game");
        BeginJoinAgain();
    }

    void BeginJoinAgain() {
        // Counted first, because a second join in the same test must wait for a request of its own
        // and not for the earlier one, which is still among the bytes.
        const qsizetype requests = service.linkBytes.count("request_save_state");
        service.SendMessage(R"({"command":"members","members":[{"id":17,"username":"Ada"},{"id":20,"username":"Bo"},)"
                            R"({"id":30,"username":"Cy"}]})");
        app.WaitUntil([&] { return service.linkBytes.count("request_save_state") > requests; }, "the request");
    }

    void FinishJoin() {
        // The member's word that its save is stored lets the join go on to load the board and open
        // the page.
        SendEvent(20, "save_state_complete", {});
        app.WaitForPage(Main::Page::Puzzle);
    }

    void SendEvent(int sender, std::string_view command, JsonObject fields) {
        // The three common keys come first, then the event's own. An event coming in is sent bare,
        // while one going out is a string inside a send command.
        const JsonObject event =
            JsonObject{{"command", command}, {"sender_user_id", sender}, {"puzzle_instance_id", INSTANCE}}.Append(
                fields);
        service.SendMessage(QByteArray::fromStdString(event.Text()));
    }

    void AwaitCommand(const QByteArray& part) {
        // Searches all the bytes gathered so far, so a part sent earlier ends the wait at once.
        app.WaitUntil([&] { return service.linkBytes.contains(part); }, part);
    }

    // What the step sends, once something has come.
    std::vector<std::string> Sent(const std::function<void()>& step) {
        // The step has to send something, or the wait fails. The further tenth of a second lets a
        // second command arrive, which would then show as one too many in the comparison.
        const qsizetype before = service.Commands().size();
        step();
        app.WaitUntil([&] { return service.Commands().size() > before; }, "a command");
        app.Advance(0.1);
        std::vector<std::string> sent;
        for (const QByteArray& command : service.Commands().mid(before)) sent.push_back(command.toStdString());
        return sent;
    }

    // Looks the piece up anew each time, so that a test which leaves and joins again need not hold
    // a pointer from the first visit.
    static Piece* PieceAt(int index) { return Board().Pieces().at(index); }
    static VDKJigsaw& Board() { return *Main::instance->jigsaw; }
    static QByteArray Name(int index) { return PieceAt(index)->Name().toUtf8(); }
};

}  // namespace

TEST_F(SharedBoard, WritesEveryCommandAndEventToTheLetter) {
    BeginJoin();
    // The comma before the closing brace belongs to the format, and game_id is in quotes here
    // while recipient_game_id is not. The whole text is compared, so a change in either would
    // show.
    EXPECT_THAT(service.Commands(), Contains(R"({"command":"join_game","game_id":"352",})"));
    EXPECT_THAT(
        service.Commands(),
        Contains(R"({"command":"send_to_user","recipient_user_id":20,"event":"{\"command\":\"request_save_state\",)"
                 R"(\"sender_user_id\":17,\"puzzle_instance_id\":352,}",})"));
    FinishJoin();
    Main& main = *Main::instance;
    // Commands to the game leave out the sender, 17. Board events also carry must_be_member, but
    // the note about a finished save does not, which is why the prefix comes in two parts.
    const QByteArray game = R"({"command":"send_to_game","recipient_game_id":352,"exclude_user_id":17,)";
    const QByteArray others = game + R"("must_be_member":1,"event":"{\"command\":)";
    const QByteArray head = R"(,\"sender_user_id\":17,\"puzzle_instance_id\":352,)";

    Piece* dropped = PieceAt(0);
    dropped->SetPosition({0.5, -0.25, 0.064});
    dropped->SetTurn(90);
    QByteArray batch;  // Taken when the selection is sent.
    struct Case {
        const char* what;
        std::function<void()> step;
        QByteArrayList expected;
    };
    // The order matters: all steps work on one board, the drop of the selection needs the
    // selection made by the step before it, and leaving has to come last. The numbers show how
    // values are written: 0.00001f becomes 1E-05, and a group's upward 0.3 is sent as 0. In the
    // first drop the flags stand for connected, in place, and then up, right, down and left, so
    // the final true gives connLeft 1.
    const std::vector<Case> cases{
        {"a drop that joins a left neighbour",
         [&] { main.DropActivePieceHandler(dropped, {0.1, 0, 0}, true, {true, false, {false, false, false, true}}); },
         {others + R"(\"move\")" + head + R"(\"object\":\")" + Name(0) +
          R"(\",\"x\":0.5,\"y\":-0.25,\"z\":0.064,\"rot\":90,\"drop_dx\":0.1,\"drop_dy\":0,\"drop_dz\":0,)"
          R"(\"is_piece\":1,\"connected\":1,\"inPlace\":0,\"connUp\":0,\"connRight\":0,\"connDown\":0,)"
          R"(\"connLeft\":1,\"move_selected\":0,}",})"}},
        {"a piece picked up, and one carried along that says nothing",
         [&] {
             // The flag decides whether the others hear of it: with false nothing is sent, with
             // true the piece is reserved. Had piece 2 sent anything, it would come first in the
             // list and break the match.
             main.ActivatePieceHandler(PieceAt(2), false);
             main.ActivatePieceHandler(PieceAt(1), true);
         },
         {others + R"(\"reserve_piece\")" + head + R"(\"object\":\")" + Name(1) + R"(\",}",})"}},
        {"a sort by colour, of everything",
         [&] { main.SortHandler({0.25, 0.5, 0.00001f}, SortType::COLOR, {0.5, 0.25, 1}); },
         {others + R"(\"sort\")" + head +
          R"(\"type\":\"COLOR\",\"sort_selected\":0,\"x\":0.25,\"y\":0.5,\"z\":1E-05,\"r\":0.5,\"g\":0.25,\"b\":1,}",})"}},
        {"a group move, which never rises",
         [&] { main.MoveGroupHandler({0.125, -0.5, 0.3}, {PieceAt(3), PieceAt(1)}); },
         {others + R"(\"move_group\")" + head + R"(\"delta_x\":0.125,\"delta_y\":-0.5,\"delta_z\":0,\"pieces\": [\")" +
          Name(3) + R"(\",\")" + Name(1) + R"(\",]}",})"}},
        {"the selection, sorted by name, to the game and to one newcomer",
         [&] {
             // Selected as 4 and then 2, yet expected as 2 and then 4, since the names are sorted
             // before sending.
             Board().SelectPieceAndConnected(PieceAt(4), false);
             Board().SelectPieceAndConnected(PieceAt(2), false);
             // The batch id is the clock's time. The app is not stepped between this reading and
             // the two sends, so all three must see the same moment, and one replacement serves
             // both commands.
             batch = QByteArray::fromStdString(Relay::Decimal(Clock::Real()).Text());
             // -1 addresses the whole game, a user id that one user.
             main.TransmitSelectedPieces(-1);
             main.TransmitSelectedPieces(42);
         },
         {others + R"(\"user_selection_state\")" + head + R"(\"batch_id\":BATCH,\"pieces\": [\")" + Name(2) +
              R"(\",\")" + Name(4) + R"(\",]}",})",
          R"({"command":"send_to_user","recipient_user_id":42,"event":"{\"command\":\"user_selection_state\")" + head +
              R"(\"batch_id\":BATCH,\"pieces\": [\")" + Name(2) + R"(\",\")" + Name(4) + R"(\",]}",})"}},
        {"a drop of the selection",
         [&] {
             PieceAt(2)->SetPosition({-0.5, 0.75, 0.0625});
             PieceAt(2)->SetTurn(270);
             main.DropActivePieceHandler(PieceAt(2), {}, true, {});
             // Comes after the drop, which has to find piece 2 selected to send move_selected 1.
             // Clearing the selection must send nothing of its own, as only the move is expected.
             Board().DeselectAllPieces();
         },
         {others + R"(\"move\")" + head + R"(\"object\":\")" + Name(2) +
          R"(\",\"x\":-0.5,\"y\":0.75,\"z\":0.0625,\"rot\":270,\"drop_dx\":0,\"drop_dy\":0,\"drop_dz\":0,)"
          R"(\"is_piece\":1,\"connected\":0,\"inPlace\":0,\"connUp\":0,\"connRight\":0,\"connDown\":0,)"
          R"(\"connLeft\":0,\"move_selected\":1,}",})"}},
        {"a save to the service, which the others hear of",
         [&] { main.SavePuzzleState(true); },
         {game + R"("event":"{\"command\":\"save_state_complete\",\"sender_user_id\":17,)"
                 R"(\"puzzle_instance_id\":352,}",})"}},
        {"leaving", [&] { main.ExitPuzzle(); }, {R"({"command":"exit_game",})"}},
    };
    for (const Case& test : cases) {
        const std::vector<std::string> sent = Sent(test.step);
        std::vector<std::string> expected;
        // Copied by value, since replace changes the array in place. This has to follow the step,
        // which fills in batch.
        for (QByteArray command : test.expected) expected.push_back(command.replace("BATCH", batch).toStdString());
        EXPECT_THAT(sent, ElementsAreArray(expected)) << test.what;
    }
}

// A member's save holds what came before it was asked for. What comes after is done on top of it, in its order.
TEST_F(SharedBoard, WhatTheOthersDoDuringAJoinIsDoneOnceAndInItsOrder) {
    // A first visit shows the board as it is dealt, which the second visit finds again.
    BeginJoin();
    FinishJoin();
    std::vector<glm::vec3> dealt;
    // Kept from the first visit, because the events of the second are written before its board can
    // be read.
    for (int index = 0; index < 4; ++index) dealt.push_back(PieceAt(index)->Position());
    const auto names = [](std::initializer_list<int> indices) {
        JsonArray list;
        for (const int index : indices) list.Add(PieceAt(index)->Name());
        return list;
    };
    const JsonArray before = names({0}), after = names({1, 2});
    const QString carried = PieceAt(1)->Name(), reserved = PieceAt(3)->Name();
    Main::instance->ExitPuzzle();
    app.Settle();

    const glm::vec3 offset(0.0625, -0.03125, 0);
    // Drop and offset together put piece 1 at (-0.0625, 0.03125) from where it was dealt. With the
    // group move done first it would end at (-0.125, 0.0625), because the drop sets a place
    // outright, and with the group move done twice it would be back at (0, 0).
    const glm::vec3 dropped = dealt[1] + glm::vec3(-0.125, 0.0625, 0);
    Main::instance->JoinPuzzle(INSTANCE, false);
    // Two, because the first visit's join_game is still among the bytes.
    app.WaitUntil([&] { return service.linkBytes.count("join_game") == 2; }, "the second join");
    // Sent before the save is asked for, so the save is taken to hold it. Doing it again would put
    // piece 0 half a unit to the right.
    SendEvent(30, "move_group", {{"delta_x", 0.5}, {"delta_y", 0}, {"delta_z", 0}, {"pieces", before}});
    BeginJoinAgain();
    SendEvent(30, "move",
              {{"object", carried},
               {"x", dropped.x},
               {"y", dropped.y},
               {"z", dropped.z},
               {"rot", 0},
               {"drop_dx", 0},
               {"drop_dy", 0},
               {"drop_dz", 0},
               {"is_piece", 1},
               {"connected", 0},
               {"inPlace", 0},
               {"connUp", 0},
               {"connRight", 0},
               {"connDown", 0},
               {"connLeft", 0},
               {"move_selected", 0}});
    SendEvent(20, "move_group", {{"delta_x", offset.x}, {"delta_y", offset.y}, {"delta_z", 0}, {"pieces", after}});
    SendEvent(20, "reserve_piece", {{"object", reserved}});
    // Gives the events time to arrive and be queued before the save is reported complete.
    app.Advance(0.5);
    FinishJoin();

    // Far closer than the offset, and than the move that the save holds already.
    const auto near = [](glm::vec3 position, glm::vec3 expected) {
        // Height is left out. The offset is about 0.07 long, some fourteen times the tolerance, so
        // a missed or repeated move cannot pass.
        return glm::distance(glm::vec2(position), glm::vec2(expected)) < 0.005f;
    };
    EXPECT_TRUE(near(PieceAt(0)->Position(), dealt[0]));
    EXPECT_TRUE(near(PieceAt(1)->Position(), dropped + offset));
    EXPECT_TRUE(near(PieceAt(2)->Position(), dealt[2] + offset));
    EXPECT_TRUE(Board().IsReserved(PieceAt(3)));
    EXPECT_THAT(Main::instance->queued_events, IsEmpty());
}

// Only a member may have the board saved or finished, only the host removes, and a friend names itself. A number that
// is not finite moves nothing.
TEST_F(SharedBoard, HearsEachEventOnlyFromThoseWhoMaySendIt) {
    BeginJoin();
    FinishJoin();
    Main& main = *Main::instance;
    const auto saves = [&] { return service.RequestsFor("script/save_state.php").size(); };
    const glm::vec3 dealt = PieceAt(0)->Position();
    const QString moved = PieceAt(0)->Name();
    // 99 is no member, and 20 is one but not the host. What is wrong with each event is its
    // sender, or that the sender names somebody else.
    const std::tuple<const char*, int, std::string_view, JsonObject> refused[] = {
        {"a save asked by a stranger", 99, "request_save_state", {}},
        {"a finish told by a stranger", 99, "puzzle_finished", {}},
        {"a removal by a member who is not the host", 20, "user_removed", {}},
        {"a removal of another by a member who is not the host", 20, "target_user_removed", {{"target_user_id", 30}}},
        {"a friend who names another", 20, "add_friend", {{"target_user_id", 30}, {"target_username", "Cy"}}},
    };
    for (const auto& [what, sender, command, fields] : refused) {
        const std::size_t before = saves();
        SendEvent(sender, command, fields);
        // A refusal gives no sign to wait for, hence the fixed half second. All the effects are
        // checked after every event, not just the one it aims at.
        app.Advance(0.5);
        EXPECT_EQ(saves(), before) << what;
        EXPECT_FALSE(Board().solved()) << what;
        EXPECT_EQ(main.page, Main::Page::Puzzle) << what;
        EXPECT_THAT(main.puzzleInstance->players, Contains(30)) << what;
        EXPECT_FALSE(main.IsFriend(30)) << what;
        EXPECT_LT(glm::distance(PieceAt(0)->Position(), dealt), 0.001f) << what;
    }

    // Written out as text, since 1e999 is beyond the largest double, about 1.8e308. A place at
    // infinity would make the distance infinite or not a number, and both fail the comparison.
    service.SendMessage(R"({"command":"move","sender_user_id":20,"puzzle_instance_id":352,"object":")" +
                        moved.toUtf8() +
                        R"(","x":1e999,"y":0,"z":0,"rot":0,"drop_dx":0,"drop_dy":0,"drop_dz":0,"is_piece":1,)"
                        R"("connected":0,"inPlace":0,"connUp":0,"connRight":0,"connDown":0,"connLeft":0,)"
                        R"("move_selected":0})");
    app.Advance(0.5);
    EXPECT_LT(glm::distance(PieceAt(0)->Position(), dealt), 0.001f) << "A move to no finite place";

    // The same from those who may send it.
    const std::size_t before = saves();
    SendEvent(20, "request_save_state", {});
    app.WaitUntil([&] { return saves() > before; }, "the save for a member");
    SendEvent(30, "add_friend", {{"target_user_id", 30}, {"target_username", "Cy"}});
    app.WaitUntil([&] { return main.IsFriend(30); }, "the friend who names itself");
}

// A busy service refuses a save for a while, and the player plays on; a reply that is no answer of the service's is
// taken for a lost link.
TEST_F(SharedBoard, ASaveRefusedByABusyServiceKeepsThePlayerInTheGame) {
    BeginJoin();
    FinishJoin();
    // A 503 with the service's own JSON keeps the link; a 502 with plain text counts as a lost
    // one. The one that costs the link comes last.
    const std::pair<ScriptedService::Reply, bool> replies[] = {
        {{R"({"success":"false","message":"service_busy"})", 503}, false},
        {{"Bad gateway", 502}, true},
    };
    for (const auto& [reply, lost] : replies) {
        service.Answer("script/save_state.php", reply);
        // This log line is the sign that the reply was handled. It is counted from before the
        // event, as is the disconnection, because the log still holds the lines of the round
        // before.
        const auto answered = [] {
            return CustomLogHandler::logString.count("SavePuzzleStateToServer() for instance");
        };
        const qsizetype before = answered();
        const qsizetype disconnections = CustomLogHandler::logString.count("DisconnectEventReceived()");
        SendEvent(20, "request_save_state", {});
        app.WaitUntil([&] { return answered() > before; }, "the reply to the save");
        EXPECT_EQ(CustomLogHandler::logString.count("DisconnectEventReceived()") > disconnections, lost)
            << reply.body.toStdString();
    }
}

namespace {

// The host alone, in a puzzle that lists nobody else.
class LoneBoard : public OnePuzzle {
protected:
    void SetUp() override { BootWithPuzzle({}); }
};

}  // namespace

// Otherwise one who joins later finds nobody in the game, and the two play boards of their own.
TEST_F(LoneBoard, OneWhoPlayedOnWithoutTheLinkGoesBackIntoTheGameWhenItReturns) {
    const QByteArray joinGame = R"({"command":"join_game","game_id":"352",})";
    Main::instance->JoinPuzzle(INSTANCE, false);
    app.WaitUntil([&] { return service.Commands().contains(joinGame); }, "the join");
    // With 17 alone in the list there is nobody to ask for a save, so the page opens without
    // save_state_complete.
    service.SendMessage(R"({"command":"members","members":[{"id":17,"username":"Ada"}]})");
    app.WaitForPage(Main::Page::Puzzle);

    const int links = service.numLinks;
    service.CloseLink();
    // The first link carried the very same command, so the wait also asks for a higher numLinks,
    // noted before the link was closed.
    app.WaitUntil([&] { return service.numLinks > links && service.Commands().contains(joinGame); },
                  "the join on the new link");
    EXPECT_EQ(Main::instance->page, Main::Page::Puzzle);
    EXPECT_EQ(service.Commands().count(joinGame), 1);
}

// Here the picture cannot be had. The game is left, so that no microphone stays open in a puzzle never entered.
TEST_F(SharedBoard, AJoinThatEntersNothingLeavesTheGameAndSavesNothing) {
    // Replaces the picture that SetUp scripted, and must do so before the join asks for it.
    service.Answer("images/1.jpg", {"", 404});
    BeginJoin();
    // The voice channel is wanted while the join is still under way, so a failed join has
    // something to undo.
    EXPECT_FALSE(Main::instance->ShouldBeConnectedToVoiceChannel().isEmpty());
    // Sent directly, as FinishJoin would wait for a page that never opens.
    SendEvent(20, "save_state_complete", {});
    app.WaitUntil([&] { return service.Commands().contains(R"({"command":"exit_game",})"); }, "the exit");
    app.Settle();
    const Main& main = *Main::instance;
    EXPECT_EQ(main.puzzleInstance, nullptr);
    EXPECT_EQ(main.attemptToJoinPuzzleInstanceID, Main::NO_INSTANCE);
    EXPECT_TRUE(main.ShouldBeConnectedToVoiceChannel().isEmpty());
    EXPECT_NE(main.page, Main::Page::Puzzle);
    EXPECT_NE(main.page, Main::Page::Loading);
    EXPECT_THAT(service.RequestsFor("script/save_state.php"), IsEmpty());
}

// The service's record of the instance may come without a board; the device's own board stands then.
TEST_F(SharedBoard, ARecordWithoutABoardLeavesTheDevicesOwn) {
    BeginJoin();
    FinishJoin();
    const glm::vec3 moved = PieceAt(0)->Position() + glm::vec3(0.25, 0.125, 0);
    PieceAt(0)->SetPosition(moved);
    // With false the board is kept on the device, where true would post it to the service.
    Main::instance->SavePuzzleState(false);
    Main::instance->ExitPuzzle();
    app.Settle();

    // Replaces the bare reply with a record that has a count of moves but no board. The count must
    // be taken from the record and the pieces from the device; the 4 at the end proves that the
    // record was not simply ignored.
    service.Answer("script/load_state.php",
                   {QByteArray::fromStdString(JsonObject{
                       {"success", "true"},
                       {"puzzle_instance_info",
                        ScriptedService::Instance(INSTANCE, 1, {{"players", "17,20,30"}, {"num_moves_made", 4}})}}
                                                  .Text())});
    BeginJoin();
    FinishJoin();
    EXPECT_LT(glm::distance(PieceAt(0)->Position(), moved), 0.001f);
    EXPECT_EQ(Main::instance->puzzleInstance->num_moves_made, 4);
}

// A service that is too busy for a while is still there, and soon takes the save.
TEST_F(SharedBoard, ASaveThatTheServiceIsTooBusyToTakeIsPostedAgainWhileThePlayerStays) {
    BeginJoin();
    FinishJoin();
    const Main& main = *Main::instance;
    const auto saves = [&] { return service.RequestsFor("script/save_state.php").size(); };
    // With the backslashes, as the event travels as a string inside a command.
    const QByteArray completed = R"(\"command\":\"save_state_complete\")";
    const int links = service.numLinks;
    service.Answer("script/save_state.php", {R"({"success":"false","message":"service_busy"})", 503});
    SendEvent(20, "request_save_state", {});
    app.WaitUntil([&] { return saves() == 1; }, "the save");
    // Halfway to the next attempt nothing may have changed: no dialog, no new link, no second
    // post.
    app.Advance(Main::RETRY_DELAY / 2);
    EXPECT_EQ(main.page, Main::Page::Puzzle);
    EXPECT_FALSE(Requestor::IsActive());
    EXPECT_TRUE(Network::instance->socketReady);
    EXPECT_EQ(service.numLinks, links);
    EXPECT_EQ(saves(), 1);

    // The service recovers before the delay is over, so the second post succeeds, and the others
    // are told that the save is complete.
    service.Answer("script/save_state.php", {R"({"success":"true"})"});
    app.Advance(Main::RETRY_DELAY / 2);
    app.WaitUntil([&] { return service.linkBytes.contains(completed); }, "the save posted again");
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(main.page, Main::Page::Puzzle);
}
