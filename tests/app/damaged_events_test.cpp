// A member of the puzzle who sends damaged copies of real events, and a server that passes such events on unchecked:
// wrong types, numbers out of range, missing and unknown keys, cut-off texts. The app must go on playing, with a board
// that stays whole.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <random>

#include "app/harness/playing.h"
#include "engine/platform/http.h"
#include "net/handle_input_events.h"
#include "support/damage.h"
#include "support/raw_player.h"
#include "wire/messages.h"

namespace {

constexpr unsigned SEED = 20261229;
constexpr int EVENTS = 400;
constexpr int EVENTS_BETWEEN_FRAMES = 8;

// Most of the time the command is kept, so that the event reaches its handler.
std::string DamageEvent(const std::string& event, const std::vector<std::string>& commands, std::mt19937& random) {
    static const QRegularExpression COMMAND(R"("command":"[a-z_]+")");
    QString text = Damage(QString::fromStdString(event), random);
    if (random() % 10 == 0) {
        text.replace(COMMAND, QString("\"command\":\"%1\"").arg(commands[random() % commands.size()].c_str()));
    }
    return text.toStdString();
}

bool IsWhole(const VDKJigsaw& board) {
    for (const Piece* piece : board.Pieces()) {
        const glm::vec3 position = piece->PivotPosition();
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    }
    return board.PiecesPlaced() + board.PiecesScattered() <= board.PieceCount();
}

}  // namespace

TEST(DamagedEvents, LeaveTheBoardWholeAndPlayable) {
    // Without the server's limit on commands a second, every damaged event arrives.
    const ServerProcess server({.arguments = {"--relay-rate", "0"}});
    AppHarness app({.serviceUrl = server.Url()});
    StartFromLibrary(app, {.open = true});
    const int instanceID = Main::instance->puzzleInstance->id;

    RawPlayer peer(server, "Mallory");
    ASSERT_EQ(Verdict(peer.Get("join_open_puzzle", {{"puzzle_instance_id", instanceID}})), "ok");
    peer.Link();
    peer.JoinGame(instanceID);
    WaitForMembers(app, 2);

    // The app's own play gives the first events to damage.
    PlacePieces(app, 2);
    SimulatedPlayer player = PlayerOf(app);
    player.Click(player.OnScreen(Board().Pieces().back()));
    app.Settle();
    std::vector<std::string> events;
    for (const std::string& text : peer.Drain()) {
        if (text.find("\"sender_user_id\"") != std::string::npos) events.push_back(text);
    }
    ASSERT_FALSE(events.empty());

    const std::string me = std::to_string(Main::instance->userID);
    const std::string sender = std::to_string(peer.id);
    std::vector<std::string> commands;
    for (const std::string_view name :
         {RelayedEvent::RESERVE_PIECE, RelayedEvent::MOVE, RelayedEvent::MOVE_GROUP, RelayedEvent::SORT,
          RelayedEvent::USER_SELECTION_STATE, RelayedEvent::USER_MUTE_STATE, RelayedEvent::REQUEST_SAVE_STATE,
          RelayedEvent::SAVE_STATE_COMPLETE, RelayedEvent::CHAT_MESSAGE, RelayedEvent::ADD_FRIEND,
          RelayedEvent::USER_REMOVED, RelayedEvent::TARGET_USER_REMOVED, RelayedEvent::TARGET_INVITATION_SENT,
          RelayedEvent::TARGET_INVITATION_CANCELLED, RelayedEvent::INVITATION_SENT, RelayedEvent::INVITATION_CANCELLED,
          RelayedEvent::WORKSHOP_MESSAGE, RelayedEvent::WORKSHOP_PUZZLE_PROGRESS}) {
        commands.emplace_back(name);
        // Each kind of event also comes as the peer would write it, from this player and about this instance.
        events.push_back(peer.Event(name, {{"puzzle_instance_id", instanceID},
                                           {"target_user_id", Main::instance->userID},
                                           {"message", "hello"},
                                           {"username", "Mallory"},
                                           {"muted", "true"}}));
    }
    // The peer's events carry its own id as their sender, and the app's carry the app's.
    const std::string ownSender = "\"sender_user_id\":" + me;
    for (std::string& event : events) {
        if (const size_t at = event.find(ownSender); at != std::string::npos) {
            event.replace(at + ownSender.size() - me.size(), me.size(), sender);
        }
    }

    const qsizetype receivedBefore = CustomLogHandler::logString.count("Input command received");
    std::mt19937 random(SEED);
    for (int sent = 1; sent <= EVENTS; ++sent) {
        const std::string event = DamageEvent(events[random() % events.size()], commands, random);
        // Through the server, which lets only some through, or as a faulty server would pass it on.
        switch (random() % 3) {
            case 0: peer.SendToGame(instanceID, event); break;
            case 1: peer.SendToUser(Main::instance->userID, event); break;
            default: HandleInputEvents::Dispatch(QByteArray::fromStdString(event)); break;
        }
        if (sent % EVENTS_BETWEEN_FRAMES == 0) app.Step();
    }
    peer.Drain();
    app.Settle();

    // Most of them are whole enough to be read and handed to their handlers.
    EXPECT_GT(CustomLogHandler::logString.count("Input command received") - receivedBefore, EVENTS / 4);
    ASSERT_EQ(Main::instance->page, Main::Page::Puzzle);
    EXPECT_TRUE(IsWhole(Board()));
    const QString state = Board().StateToJSON();
    EXPECT_TRUE(Board().JSONToState(state));

    // What the peer still holds is let go when it leaves.
    peer.link.reset();
    WaitForMembers(app, 1);
    // The server passes on the peer's events before it says that the peer left, but the dialogs that some of them
    // bring wait for a request first.
    app.WaitUntil([] { return TransfersUnderway() == 0; }, "the requests that the events made");
    app.Settle();
    // Invitations to instances that do not exist, say, were answered by dialogs.
    for (int dialogs = 0; dialogs < EVENTS && app.Shows("dialogLeft"); ++dialogs) app.AnswerDialog();
    // The board still answers the mouse, once the banner that says the peer left is out of the way.
    app.WaitUntil([&] { return !app.Shows("banner"); }, "the banner to go");
    player.ZoomOutToSeeAll();
    const auto loose = std::ranges::find_if(
        Board().Pieces(), [&](Piece* piece) { return Board().IsLoose(piece) && player.TopmostAt(piece) == piece; });
    ASSERT_NE(loose, Board().Pieces().end());
    const glm::vec3 before = (*loose)->PivotPosition();
    player.Drag(player.OnScreen(*loose), player.OnScreen(*loose) + glm::vec2(200, 100));
    WaitUntilBoardRests(app);
    EXPECT_GT(glm::distance(before, (*loose)->PivotPosition()), 0.05f);
    LeavePuzzle(app);
    ContinueFromMyPuzzles(app);
    EXPECT_TRUE(IsWhole(Board()));
}
