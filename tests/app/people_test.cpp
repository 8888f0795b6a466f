// Several players, each in an app of their own, against the real server.
#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/localization.h"
#include "engine/world/screen.h"
#include "net/handle_input_events.h"
#include "net/relay.h"
#include "social/chat_panel.h"
#include "support/raw_player.h"
#include "support/server_process.h"
#include "ui/notification.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The name is read after the connection is up, because a new player gets it from the server.
QString NameOnceOnline(AppHarness& app) {
    app.WaitUntilOnline();
    return Main::instance->username;
}

// The names in one list of the Friends page, as shown.
QStringList Listed(AppHarness& app, const QString& list) { return app.Texts("friendsPage/" + list + "/userRow/name"); }

void OpenFriendsPage(AppHarness& app) {
    app.Click("puzzleControls/friends");
    app.WaitForPage(Main::Page::Friends);
}

// Compares the whole list with its order, so an extra or outdated name keeps it waiting. An empty
// list of names waits for the last row to go.
void WaitUntilListed(AppHarness& app, const QString& list, const QStringList& names) {
    app.WaitUntil([&] { return Listed(app, list) == names; }, list + ": " + names.join(", "));
}

// From the banner that announces an invitation to the Join page.
void FollowInvitation(AppHarness& app, const QString& hostName) {
    app.WaitUntil([&] { return app.Shows("banner") && app.Text("banner").contains(hostName); }, "the invitation");
    app.Tap("banner");
    app.WaitForPage(Main::Page::Join);
}

// Waits until Main holds the new name, so a caller may join a puzzle right after and be known by
// it there. The settings page is closed again at the end.
void Rename(AppHarness& app, const QString& name) {
    app.WaitUntilOnline();
    app.OpenFromMenu("Settings");
    app.Type("settingsPage/username", name);
    app.Press(Qt::Key_Return);
    app.WaitUntil([&] { return Main::instance->username == name; }, "the new name");
    app.Click("settingsPage/back");
    app.Settle();
}

// Types into the chat and sends with Return; the panel opens first if need be.
void Say(AppHarness& app, const QString& line) {
    // The button toggles the panel, so a click while it is open would close it.
    if (!Main::instance->chatActive) app.Click("puzzleControls/chat");
    app.Type("chatPanel/chatInput", line);
    app.Press(Qt::Key_Return);
}

// The log is one string with a line feed between entries, so a line feed let through in a message
// would show up here as a line more.
QStringList ChatLines() { return ChatPanel::instance->chatLog.split('\n', Qt::SkipEmptyParts); }

// Matches an entire entry, so the line passed in must start with the speaker's name and a colon.
void WaitForLine(AppHarness& app, const QString& line) {
    app.WaitUntil([&] { return ChatLines().contains(line); }, line);
}

// A window point in the board's screen space, whose y grows upwards.
glm::vec2 OnBoard(QPoint point) { return {point.x(), Screen::height - point.y()}; }

}  // namespace

// The host runs in the test itself and the others through Do, where Main::instance is the one of
// that app. The functions given to Do capture nothing: names go in as arguments, and results come
// back as return values or exceptions. After a step by one player the test waits for the lists of
// the others, since the news reaches them through the server.
TEST(People, AreInvitedByNameByFriendRowAndByMailAndEveryListFollows) {
    ServerProcess server;
    OtherApp guest({.serviceUrl = server.Url()});
    OtherApp third({.serviceUrl = server.Url()});
    const QString guestName = guest.Do([](AppHarness& app) { return NameOnceOnline(app); });
    const QString thirdName = third.Do([](AppHarness& app) { return NameOnceOnline(app); });
    AppHarness host({.serviceUrl = server.Url()});
    StartFromLibrary(host);
    const QString hostName = Main::instance->username;
    OpenFriendsPage(host);
    EXPECT_FALSE(host.Shows("friendsPage/invited"));

    // The blanks around the name must be dropped before the lookup. After a success the field is
    // emptied, while a refused name stays in it, as the end of this test shows.
    host.Type("friendsPage/username", "  " + guestName + " ");
    host.Click("friendsPage/usernameButton");
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/username_invited", {{"username", guestName}}));
    EXPECT_EQ(host.Text("friendsPage/username"), "");
    EXPECT_EQ(Listed(host, "invited"), QStringList{guestName});
    // The invited player is listed as a friend at once, before he has accepted.
    EXPECT_EQ(Listed(host, "friends"), QStringList{guestName});
    EXPECT_FALSE(host.Shows("friendsPage/friends/userRow/invite")) << "He is invited already";

    guest.Do(
        [](AppHarness& app, QString hostName) {
            app.WaitFor("banner");
            app.Screenshot("invitation-banner");
            FollowInvitation(app, hostName);
            app.Screenshot("invitation-listed");
            app.Click("joinPage/instanceRow/button1");
            app.WaitForPage(Main::Page::Puzzle);
            if (app.Shows("joinPage/instanceRow")) throw std::runtime_error("The invitation is still listed");
            OpenFriendsPage(app);
            if (app.Shows("friendsPage/username") || app.Shows("friendsPage/friends")) {
                throw std::runtime_error("A guest may not invite");
            }
        },
        hostName);
    // Both are online, so the names alone give the order; both are "Player" and four digits.
    QStringList players{guestName, hostName};
    players.sort();
    WaitUntilListed(host, "playing", players);
    WaitUntilListed(host, "invited", {});
    EXPECT_FALSE(host.Shows("friendsPage/invited")) << "An empty list hides its panel";
    EXPECT_TRUE(host.Shows("friendsPage/playing/userRow#0/online"));

    // The third declines the first invitation; the second, from his row among the friends, the host withdraws.
    host.Type("friendsPage/username", thirdName);
    host.Press(Qt::Key_Return);
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/username_invited", {{"username", thirdName}}));
    // An invitation the host sends shows in the list of a guest too, although the guest cannot
    // invite.
    guest.Do([](AppHarness& app, QString name) { WaitUntilListed(app, "invited", {name}); }, thirdName);
    // Only the host announces an invitation, and once is enough; only the host or the invited user ends it.
    EXPECT_EQ(guest.Do(
                  [](AppHarness& app, QString name) {
                      const PuzzleInstanceInfo& puzzle = *Main::instance->puzzleInstance;
                      // The third player is the sole open invitation at this point, so the first
                      // entry is his.
                      const int invitedID = puzzle.invited.front();
                      const auto receive = [&](std::string_view command, int senderID, int targetID) {
                          const JsonObject event{{"command", command},
                                                 {"sender_user_id", senderID},
                                                 {"puzzle_instance_id", puzzle.id},
                                                 {"target_user_id", targetID},
                                                 {"target_username", name}};
                          HandleInputEvents::Dispatch(QByteArray::fromStdString(event.Text()));
                      };
                      // Three events are fed straight into the guest's input handling. The first
                      // comes from a sender who is not the host, the second repeats the host's own
                      // invitation, and the third cancels it in the name of someone who is neither
                      // host nor invited. All carry the third player's name, so a wrongly accepted
                      // one would show as a second row or an empty list.
                      receive(RelayedEvent::TARGET_INVITATION_SENT, Main::instance->userID, invitedID + 1000);
                      receive(RelayedEvent::TARGET_INVITATION_SENT, puzzle.host, invitedID);
                      receive(RelayedEvent::TARGET_INVITATION_CANCELLED, Main::instance->userID, invitedID);
                      app.Settle();
                      return Listed(app, "invited");
                  },
                  thirdName),
              QStringList{thirdName});
    EXPECT_EQ(third.Do(
                  [](AppHarness& app, QString hostName) {
                      FollowInvitation(app, hostName);
                      // The second button declines, but the invitation goes only after the
                      // question has been answered.
                      app.Click("joinPage/instanceRow/button2");
                      const QString question = app.AnswerDialog();
                      app.WaitUntil([&] { return !app.Shows("joinPage/invitations"); }, "the invitation to go");
                      return question;
                  },
                  hostName),
              Tr("Messages/confirm_decline_invitation"));
    WaitUntilListed(host, "invited", {});
    guest.Do([](AppHarness& app) { WaitUntilListed(app, "invited", {}); });

    host.Click("friendsPage/friends/userRow/invite");
    // Two dialogs follow one another here: the question before the invitation is sent, then the
    // report that it was.
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/confirm_invite_username", {{"username", thirdName}}));
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/username_invited", {{"username", thirdName}}));
    EXPECT_EQ(Listed(host, "invited"), QStringList{thirdName});
    third.Do([](AppHarness& app, QString hostName) { FollowInvitation(app, hostName); }, hostName);
    guest.Do([](AppHarness& app, QString name) { WaitUntilListed(app, "invited", {name}); }, thirdName);

    // Withdrawing by the host must clear the invitation in three places: his own list, the Join
    // page of the invited player and the list of the guest.
    host.Click("friendsPage/invited/userRow/remove");
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/confirm_cancel_invitation", {{"username", thirdName}}));
    host.WaitUntil([&] { return !host.Shows("friendsPage/invited"); }, "the invitation to go");
    EXPECT_TRUE(host.Shows("friendsPage/friends/userRow/invite")) << "He may be invited again";
    third.Do([](AppHarness& app) {
        app.WaitUntil([&] { return !app.Shows("joinPage/invitations"); }, "the invitation to go");
    });
    guest.Do([](AppHarness& app) { WaitUntilListed(app, "invited", {}); });

    host.Type("friendsPage/email", " friend@example.com ");
    host.Click("friendsPage/emailButton");
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/username_invited", {{"username", "friend@example.com"}}));
    EXPECT_EQ(host.Text("friendsPage/email"), "");
    // The server handles the mail in its own time, so the test waits for it to appear before
    // reading it.
    host.WaitUntil([&] { return !server.Mails().isEmpty(); }, "the mail");
    EXPECT_THAT(server.Mails().front().toStdString(), HasSubstr("friend@example.com"));
    // The mail must contain the join code, which its reader needs to enter the puzzle.
    EXPECT_THAT(server.Mails().front().toStdString(),
                HasSubstr(Main::instance->puzzleInstance->join_code.toStdString()));
    host.Screenshot("friends-host");

    // A name that was refused stays to be mended, but not into the next puzzle, where it would be typed twice.
    host.Type("friendsPage/username", "nobody by this name");
    host.Click("friendsPage/usernameButton");
    host.AnswerDialog();
    EXPECT_EQ(host.Text("friendsPage/username"), "nobody by this name");
    host.Click("friendsPage/back");
    host.WaitForPage(Main::Page::Puzzle);
    LeavePuzzle(host);
    StartFromLibrary(host);
    OpenFriendsPage(host);
    EXPECT_EQ(host.Text("friendsPage/username"), "");
}

// Line after line goes out from the field, and no key meant for the next line reaches the board, until a click on the
// board hands the keyboard back.
TEST(People, TheChatKeepsTheKeyboardFromOneLineToTheNext) {
    ServerProcess server;
    AppHarness host({.serviceUrl = server.Url()});
    const QString code = StartFromLibrary(host);
    OtherApp guest({.serviceUrl = server.Url()});
    guest.Do([](AppHarness& app, QString code) { JoinByCode(app, code); }, code);
    WaitForMembers(host, 2);
    const QString hostName = Main::instance->username;
    host.Click("puzzleControls/chat");
    host.Click("chatPanel/chatInput");
    const QQuickItem* field = host.Find("chatPanel/chatInput");
    const auto cameraAt = [] { return Board().scene.world.camera.position; };
    // The letters typed below are also keys that pan the board. Comparing the camera position
    // before and after ten lines shows whether a single one got through.
    const glm::vec3 start = cameraAt();
    for (int line = 1; line <= 10; ++line) {
        for (const char key : QString("wasd %1").arg(line).toStdString()) {
            // Keys go to the window and not to the field, so the focus decides who receives them,
            // as it does for a real player.
            QTest::keyClick(&host.GetWindow(), key);
            host.Step();
        }
        host.Press(Qt::Key_Return);
        WaitForLine(host, hostName + QString(": wasd %1").arg(line));
        // Gives a delayed change of focus the time to happen before the check.
        host.Advance(1.5);
        ASSERT_TRUE(field->hasActiveFocus()) << "after line " << line;
    }
    EXPECT_EQ(cameraAt(), start) << "The board took keys meant for the chat";
    guest.Do([](AppHarness& app, QString line) { WaitForLine(app, line); }, hostName + ": wasd 10");

    // The point lies on the board with no control above it, so the click takes the keyboard away
    // from the field.
    QTest::mouseClick(&host.GetWindow(), Qt::LeftButton, {}, QPoint(640, 600));
    host.Step();
    EXPECT_FALSE(field->hasActiveFocus());
    host.Press(Qt::Key_Return);
    EXPECT_TRUE(field->hasActiveFocus()) << "Return on the board goes back to the chat";
    host.Press(Qt::Key_Return);
    EXPECT_FALSE(field->hasActiveFocus()) << "Return on an empty line goes back to the board";
}

TEST(People, ChatMuteIgnoreAndRemoval) {
    ServerProcess server;
    AppHarness host({.serviceUrl = server.Url()});
    const QString code = StartFromLibrary(host);
    const QString hostName = Main::instance->username;
    OtherApp guest({.serviceUrl = server.Url()});
    // Markup in a name is shown as typed.
    const QString guestName = "<b>Ёж</b> \"李\"";
    guest.Do(
        [](AppHarness& app, QString name, QString code) {
            Rename(app, name);
            JoinByCode(app, code);
        },
        guestName, code);
    WaitForMembers(host, 2);
    EXPECT_EQ(host.Text("tag/name"), guestName);

    // A line comes while the host's chat is closed, and its button flashes until it opens.
    const QString greeting = "Привет, 世界! \"quoted\" and 'single' <i>not italic</i>";
    guest.Do([](AppHarness& app, QString line) { Say(app, line); }, greeting);
    host.WaitUntil([] { return ChatPanel::instance->messageWaiting; }, "the line");
    // Collects the distinct colours over 20 frames. A steady button would give one and a plain
    // switch on and off two, so more than five means a gradual change.
    QSet<QRgb> flashes;
    for (int frame = 0; frame < 20; ++frame) {
        host.Step();
        flashes << host.Find("puzzleControls/chat/flasher")->property("color").value<QColor>().rgba();
    }
    EXPECT_GT(flashes.size(), 5) << "The chat button flashes";
    // The chat is still closed here, so this call opens it first, and that ends the waiting state.
    Say(host, "Ответ: 你好 «ok»");
    EXPECT_FALSE(ChatPanel::instance->messageWaiting);
    WaitForLine(host, hostName + ": Ответ: 你好 «ok»");
    EXPECT_EQ(host.Texts("chatPanel/line/speaker"), (QStringList{guestName + ":", hostName + ":"}));
    EXPECT_EQ(host.Texts("chatPanel/line/words").first(), greeting);
    guest.Do([](AppHarness& app, QString line) { WaitForLine(app, line); }, hostName + ": Ответ: 你好 «ok»");
    // Lets a banner that may still be up run out, so that it is not in the pictures.
    host.Advance(Notification::NOTIFICATION_DURATION);
    host.Screenshot("people-2-wide");
    host.Resize({540, 1170});
    host.Settle();
    host.Screenshot("people-2-upright");
    host.Resize({1280, 720});
    host.Settle();
    // Opens the context menu, so that the name in it is there for the check below.
    host.Click("tag");
    host.Settle();
    // Names and lines are shown as the plain text they are, wherever they appear.
    for (const char* path : {"tag/name", "chatPanel/line/speaker", "chatPanel/line/words", "ctxtMenu/name"}) {
        for (const QQuickItem* text : host.FindAll(path))
            EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText) << path;
    }
    host.Click("ctxtMenu");
    host.Settle();

    // A line feed in a line cannot start a line of another speaker, nor can a line be cut inside a character.
    guest.Do(
        [](AppHarness&, QString hostName) {
            // Builds the event by hand and sends it through the relay, past the chat field. The
            // host has to turn the line feed into a space, which makes the forged speaker part of
            // the guest's own line.
            const JsonObject event{{"command", "chat_message"},
                                   {"message", "first\n" + hostName + ": forged"},
                                   {"sender_user_id", Main::instance->userID}};
            Relay::ToGame(Main::instance->puzzleInstance->id, event.Text(Closing::TrailingComma));
        },
        hostName);
    WaitForLine(host, guestName + ": first " + hostName + ": forged");
    const QString face = "\U0001F600";
    // The limit is 500 UTF-16 units, and the face takes two of them. After 498 letters it just
    // fits, after 499 it would be cut in half and is left out whole, and after 500 there is no
    // room for it.
    const std::pair<QString, QString> longLines[] = {
        {QString(498, 'x') + face, QString(498, 'x') + face},
        {QString(499, 'y') + face, QString(499, 'y')},
        {QString(500, 'z') + face, QString(500, 'z')},
    };
    for (const auto& [typed, sent] : longLines) {
        Say(host, typed);
        WaitForLine(host, hostName + ": " + sent);
    }

    // Ctrl+C takes the whole log.
    host.Click("chatPanel/log");
    host.Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/chat_copied_to_clipboard"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ChatPanel::instance->chatLog);
    // The greeting, the answer, the forged line counted once and the three long lines make six.
    EXPECT_EQ(ChatLines().size(), 6);

    // The resize bar makes the panel taller as it is dragged down, up to its limit.
    const QQuickItem* panel = host.Find("chatPanel");
    const double startHeight = panel->height();
    // Taken before the drag. The moves below are measured from this fixed point, although the bar
    // itself travels with the pointer.
    const QPoint bar = host.PointOn("chatPanel/resizeBar");
    QTest::mousePress(&host.GetWindow(), Qt::LeftButton, {}, bar);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&host.GetWindow(), bar + QPoint(0, 10 * step));
        host.Step();
    }
    // The ten moves add up to 100 window pixels. Item heights are in unscaled units, so the
    // distance is divided by the scale factor: at a factor of 2 the panel would grow by 50.
    EXPECT_NEAR(panel->height(), startHeight + 100 / Main::instance->scaleFactor, 1);
    // Dragging to the last pixel row asks for more height than is allowed, which brings out the
    // limit.
    const QPoint bottom(bar.x(), host.GetWindow().height() - 1);
    QTest::mouseMove(&host.GetWindow(), bottom);
    host.Step();
    QTest::mouseRelease(&host.GetWindow(), Qt::LeftButton, {}, bottom);
    host.Step();
    EXPECT_NEAR(panel->height(), (Screen::height / Main::instance->scaleFactor - panel->y()) * 0.9, 1)
        << "Nine tenths of the height below its top";
    host.Screenshot("chat-tall");

    // Keys typed into the chat do not pan the board; on the board they do.
    host.Click("chatPanel/chatInput");
    EXPECT_EQ(PanWithKeyFor(host, 0.5), 0);
    // Empties the field and hands the keyboard back to the board, so that the same key now pans.
    host.Type("chatPanel/chatInput", "");
    host.Press(Qt::Key_Escape);
    QTest::mouseClick(&host.GetWindow(), Qt::LeftButton, {}, QPoint(640, 600));
    host.Step();
    EXPECT_GT(PanWithKeyFor(host, 0.5), 0);

    // A press on a control over a piece leaves the piece alone.
    SimulatedPlayer player = PlayerOf(host);
    player.ZoomOutToSeeAll();
    Piece* piece = nullptr;
    for (Piece* candidate : Board().Pieces()) {
        // The piece must be loose and have nothing on top of it, or a press at its place could not
        // pick it up and the checks below would prove nothing. The last match is the one kept.
        if (Board().IsLoose(candidate) && player.TopmostAt(candidate) == candidate) piece = candidate;
    }
    ASSERT_TRUE(piece);
    for (const char* control : {"chatPanel/send", "chatPanel/log", "chatPanel/resizeBar", "tag", "puzzleControls/chat",
                                "puzzleControls/friends"}) {
        const QPoint point = host.PointOn(control);
        // Moves the camera by the distance between the piece and the spot under the control, so
        // that the piece ends up below the control. With the piece at x 3 and the control over x
        // 1, the camera goes 2 to the right.
        Board().view.PositionCamera(Board().view.GetCameraTargetWorldPoint() +
                                    Board().GetWorldPoint(player.OnScreen(piece)) -
                                    Board().GetWorldPoint(OnBoard(point)));
        host.Step();
        // Makes sure the piece really lies under the control. Otherwise it would stay put for the
        // wrong reason.
        ASSERT_EQ(Board().GetPieceAtPosition(OnBoard(point)), piece) << control;
        const glm::vec3 resting = piece->Position();
        // Drags towards the middle of the 1280 by 720 window, so the pointer stays inside it: from
        // (1200, 50) it goes to (900, 150).
        const QPoint away = point + QPoint(point.x() > 640 ? -300 : 300, point.y() > 360 ? -100 : 100);
        QTest::mousePress(&host.GetWindow(), Qt::LeftButton, {}, point);
        host.Step();
        QTest::mouseMove(&host.GetWindow(), away);
        host.Step();
        // Checked while the button is still down, since a piece picked up by mistake would be let
        // go on release.
        EXPECT_FALSE(Board().ActivePiece()) << control;
        QTest::mouseRelease(&host.GetWindow(), Qt::LeftButton, {}, away);
        WaitUntilBoardRests(host);
        EXPECT_EQ(piece->Position(), resting) << control;
        // Whatever the press opened is closed again.
        if (host.Shows("friendsPage")) {
            host.Click("friendsPage/back");
            host.WaitForPage(Main::Page::Puzzle);
        }
        if (!Main::instance->chatActive) host.Click("puzzleControls/chat");
        if (host.Shows("ctxtMenu/menuPanel")) host.Click("ctxtMenu");
        host.Settle();
    }

    // Muted, the guest's lines are dropped.
    host.Click("tag");
    host.Settle();
    host.Click("ctxtMenu/mute");
    host.Settle();
    EXPECT_TRUE(host.Shows("tag/localMuted"));
    guest.Do([](AppHarness& app) {
        Say(app, "unheard");
        // The guest's own log still takes the line, as muting acts on what the host shows.
        WaitForLine(app, Main::instance->username + ": unheard");
    });
    Say(host, "heard");
    WaitForLine(host, hostName + ": heard");
    EXPECT_FALSE(ChatPanel::instance->chatLog.contains("unheard"));

    // Ignored, the guest's moves are not replayed, but his lines are shown.
    host.Click("tag");
    host.Settle();
    // The mute is lifted first, because further down the host waits for a line from the guest
    // while ignoring him.
    host.Click("ctxtMenu/unmute");
    host.Settle();
    host.Click("tag");
    host.Settle();
    host.Click("ctxtMenu/ignore");
    host.Settle();
    EXPECT_TRUE(host.Shows("tag/ignored"));
    // Only what joins pieces is shown, so that the boards do not part for good.
    const QString moved = guest.Do([](AppHarness& app) {
        // The chat is still open from the guest's last line and covers part of the board, so this
        // click closes it.
        app.Click("puzzleControls/chat");
        SimulatedPlayer player = PlayerOf(app);
        player.ZoomOutToSeeAll();
        // Hands back the name and not the piece, since a pointer means nothing in another app,
        // while the name finds the same piece on both boards. At least one loose, uncovered piece
        // must exist, as the result of the search is used directly.
        return (*std::ranges::find_if(
                    Board().Pieces(),
                    [&](Piece* piece) { return Board().IsLoose(piece) && player.TopmostAt(piece) == piece; }))
            ->Name();
    });
    // Must be read before the guest drags the piece, or there would be nothing to compare with.
    const glm::vec3 before = Board().GetObjectByName(moved)->Position();
    guest.Do(
        [](AppHarness& app, QString name) {
            SimulatedPlayer player = PlayerOf(app);
            const Piece* piece = Board().GetObjectByName(name);
            // The distance is in the board's screen space, so the piece goes up by 120.
            player.Drag(player.OnScreen(piece), player.OnScreen(piece) + glm::vec2(0, 120));
            WaitUntilBoardRests(app);
            // Sent once the piece rests, so the line follows the move. When the host shows it, the
            // move has had its chance to arrive.
            Say(app, "moved one");
        },
        moved);
    WaitForLine(host, guestName + ": moved one");
    host.Settle();
    EXPECT_EQ(Board().GetObjectByName(moved)->Position(), before);

    // Removed, the guest leaves the board and is told why.
    host.Click("tag");
    host.Settle();
    host.Click("ctxtMenu/block");
    EXPECT_EQ(host.AnswerDialog(), Tr("Messages/confirm_remove_from_puzzle", {{"username", guestName}}));
    EXPECT_EQ(guest.Do([](AppHarness& app) {
        // Answers the dialog first and looks at the page afterwards, so a guest who closes the
        // message must already be off the board.
        const QString told = app.AnswerDialog();
        if (Main::instance->page == Main::Page::Puzzle) throw std::runtime_error("Still on the board");
        return told;
    }),
              Tr("Messages/removed_by_host"));
    WaitForMembers(host, 1);
    OpenFriendsPage(host);
    EXPECT_EQ(Listed(host, "playing"), QStringList{hostName});

    // What the service says to a code that names no puzzle, and to one whose host removed the user.
    const std::pair<QString, const char*> refusals[] = {
        {"zzzz9999", "Messages/no_puzzle_with_join_code"},
        {code.toUpper(), "Messages/blocked_by_host"},
    };
    for (const auto& [tried, term] : refusals) {
        EXPECT_EQ(guest.Do(
                      [](AppHarness& app, QString tried) {
                          // A refusal leaves the guest on the Join page, so the menu is needed
                          // only when he is not there yet.
                          if (Main::instance->page != Main::Page::Join) app.OpenFromMenu("Join");
                          app.Type("joinPage/code", tried);
                          app.Click("joinPage/codeButton");
                          const QString told = app.AnswerDialog();
                          if (Main::instance->page != Main::Page::Join) throw std::runtime_error("Left the page");
                          return told;
                      },
                      tried),
                  Tr(term))
            << tried.toStdString();
    }
}

TEST(People, OpenPuzzlesAreListedWithTheirPlayersAndJoinedByTheirRow) {
    ServerProcess server;
    AppHarness host({.serviceUrl = server.Url()});
    // An open puzzle appears in a list for everyone, so the guest below needs no code and no
    // invitation.
    StartFromLibrary(host, {.open = true});
    const int instanceID = Main::instance->puzzleInstance->id;
    OtherApp guest({.serviceUrl = server.Url()});
    EXPECT_EQ(guest.Do([](AppHarness& app) {
        app.WaitUntilOnline();
        app.OpenFromMenu("OpenPuzzles");
        const QString players = Tr("General/num_players_online", {{"number", 1}});
        // Comparing with a list of one text demands a single row as well as the right number of
        // players in it.
        app.WaitUntil([&] { return app.Texts("openPuzzlesPage/instanceRow/line3") == QStringList{players}; },
                      "the row and its player");
        app.Screenshot("open-puzzles");
        app.Click("openPuzzlesPage/instanceRow/button1");
        app.WaitForPage(Main::Page::Puzzle);
        WaitForMembers(app, 2);

        // A newcomer may not sort yet.
        HoldOnBareTable(app);
        app.Click("sortPanel/edges");
        return app.AnswerDialog();
    }),
              Tr("Messages/ineligible_to_sort"));
    WaitForMembers(host, 2);
    host.Screenshot("open-2-wide");
    // The host is free to.
    HoldOnBareTable(host);
    host.Click("sortPanel/edges");
    host.Settle();
    // Looked at after settling, so that a refusal would have had the time to appear.
    EXPECT_FALSE(host.Shows("dialog"));

    // Twelve more, with names long and short, in several scripts.
    std::vector<std::unique_ptr<RawPlayer>> crowd;
    const char* names[] = {"Ann", "Bartholomew Long", "Ко Ля",  "陈 小明",  "Zoë",       "Émile Zola",
                           "Li",  "Sam Smith",        "Oksana", "McDonald", "Player 42", "Ünal Öz"};
    for (const char* name : names) {
        auto& member = *crowd.emplace_back(std::make_unique<RawPlayer>(server, name));
        // Joining takes three steps in this order: the service makes the player a member, then he
        // opens his link, then he enters the game over it.
        member.Get("join_open_puzzle", {{"puzzle_instance_id", instanceID}});
        member.Link();
        member.JoinGame(instanceID);
    }
    // The host, the guest and the twelve newcomers make 14.
    WaitForMembers(host, 14);
    host.Advance(Notification::NOTIFICATION_DURATION + 2);
    host.Screenshot("people-14-wide");
    host.Click("puzzleControls/chat");
    host.Settle();
    host.Screenshot("people-14-wide-chat");
    host.Resize({540, 1170});
    host.Settle();
    host.Screenshot("people-14-upright");
    OpenFriendsPage(host);
    // The upright window is 540 wide, and the page must still list all 14 there.
    EXPECT_EQ(Listed(host, "playing").size(), 14);
    host.Screenshot("friends-14-upright");
}
