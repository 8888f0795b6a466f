/*
 * Tests the app's link to its game server against a scripted service, which records the commands
 * it receives and sends the bytes it is told to. Most tests boot the app first; the one about
 * several servers scripts the bootstrap itself. After that a test moves the stepped clock and
 * waits for a command, a log line or a state of the network before it judges, because the bytes
 * cross a real socket and arrive in their own time.
 */
#include "app/harness/scripted_app.h"
#include "engine/platform/device.h"
#include "net/relay.h"

using testing::ElementsAre;

namespace {

class GameLink : public ScriptedApp {
protected:
    // The count includes the connect command that opens the link, so four sent events are awaited
    // as five.
    void WaitForCommands(int count) {
        app.WaitUntil([&] { return service.Commands().size() >= count; }, "commands");
    }

    void WaitForLog(const QString& text) {
        app.WaitUntil([&] { return Logged(text); }, text);
    }

    // Good for one reconnection in a test, since it waits for exactly the second link.
    void Reconnect() {
        app.Advance(Network::PAUSE_BEFORE_RETRY);
        app.WaitUntil([&] { return service.numLinks == 2; }, "a second link");
        app.WaitUntilOnline();
    }

    Network& network = *Network::instance;
};

}  // namespace

TEST_F(GameLink, OpensWithTheMarkAndTheConnectCommand) {
    Boot({{"username", "A\"da"}, {"segment_id", 3}});
    const QString expected = R"({"command":"connect","client_version":"13","clientID":"%1","basic_clientID":"%1",)"
                             R"("device_type":"%2,%3","segment_id":"3","user_id":"17","username":"A\"da",})";
    // The first message starts with the UTF-8 byte order mark and ends in a zero byte. Numbers go
    // as strings, and a comma stays before the closing brace.
    EXPECT_EQ(service.linkBytes,
              "\xEF\xBB\xBF" +
                  expected.arg(Network::GetClientID(), Device::Model(), Device::OperatingSystem()).toUtf8() + '\0');
    EXPECT_TRUE(Logged("Connected to server 1 at 127.0.0.1"));
}

TEST_F(GameLink, WrapsEventsInTheirEnvelopes) {
    Boot();
    const std::string event =
        Relay::Event("e", {{"x", Relay::Decimal(0.00001)}, {"on", Relay::Flag(true)}, {"t", "\""}});
    // The event travels as a string within the command, so its quotes are escaped twice: the text
    // " is \" in the event and \\\" in the envelope.
    Relay::ToGame(352, event, Relay::Audience::OthersIfMember);
    Relay::ToGame(352, "{}", Relay::Audience::Others);
    Relay::ToGroup(4, "{}", Relay::Audience::EveryoneIfMember);
    Relay::ToUser(42, "{}");
    WaitForCommands(5);
    EXPECT_THAT(
        service.Commands().mid(1),
        ElementsAre(R"({"command":"send_to_game","recipient_game_id":352,"exclude_user_id":17,"must_be_member":1,)"
                    R"("event":"{\"command\":\"e\",\"sender_user_id\":17,\"x\":1E-05,\"on\":1,\"t\":\"\\\"\",}",})",
                    R"({"command":"send_to_game","recipient_game_id":352,"exclude_user_id":17,"event":"{}",})",
                    R"({"command":"send_to_group","recipient_group_id":4,"must_be_member":1,"event":"{}",})",
                    R"({"command":"send_to_user","recipient_user_id":42,"event":"{}",})"));
}

TEST_F(GameLink, ReadsMessagesHoweverTheyAreSplitOrGlued) {
    Boot();
    // Five messages, each ended by \3, of which two carry a command; the others are broken, cut
    // short or empty.
    const QByteArray stream = "{\"command\":\"grüß\",}\3\n{broken\3{\3\n x{\"command\":\"Ping\"}\3\3";
    const auto handled = [] { return CustomLogHandler::logString.count("Unknown command:  '"); };
    for (const char byte : stream) {
        const double before = network.prevReceivedDataTime;
        service.SendBytes(QByteArray(1, byte));
        // Each byte must be read before the next is sent, or reads would merge. The letter ü is
        // thus split too.
        app.WaitUntil([&] { return network.prevReceivedDataTime > before; });
    }
    EXPECT_EQ(handled(), 2);
    EXPECT_TRUE(Logged("'grüß'") && Logged("'Ping'") && Logged("command json text: {broken"));

    service.SendBytes(stream + stream);
    service.SendMessage(R"({"padding":")" + QByteArray(70'000, 'x') + R"(","command":"long"})");
    WaitForLog("'long'");
    // 2 from the single bytes, 4 from the doubled stream and 1 from the long message.
    EXPECT_EQ(handled(), 7);
}

TEST_F(GameLink, PingsASilentServerOnceAndGivesItThirtySeconds) {
    Boot();
    service.silent = true;
    app.Advance(29);
    EXPECT_FALSE(network.ExpectingResponse());
    app.Advance(1);
    WaitForCommands(2);
    app.Advance(28);
    EXPECT_TRUE(network.socketReady);
    EXPECT_THAT(service.Commands().mid(1), ElementsAre(R"({"command":"request_ping"})"));
    // The next link needs a server that answers.
    service.silent = false;
    app.Advance(2);
    EXPECT_EQ(CustomLogHandler::logString.count("DisconnectEventReceived()"), 1);
    Reconnect();
}

TEST_F(GameLink, HearsTheLastWordsOfAClosedLinkAndStartsTheNextAfresh) {
    Boot();
    service.SendBytes("{\"command\":\"farewell\"}\3\n{\"command\":\"cut");
    service.CloseLink();
    WaitForLog("DisconnectEventReceived()");
    EXPECT_TRUE(Logged("'farewell'"));
    // A command given while the link is down must not start a wait for an answer.
    network.SendCommand("{}", true);
    EXPECT_FALSE(network.ExpectingResponse());

    Reconnect();
    app.Advance(100);
    EXPECT_EQ(CustomLogHandler::logString.count("Connected to server 1"), 2);
    EXPECT_EQ(service.numLinks, 2);

    network.fatalError = true;
    service.SendMessage(R"({"command":"disconnect"})");
    WaitForLog("Disconnected from server 1.");
    app.Advance(30);
    // After a fatal error no third attempt follows the two already logged.
    EXPECT_EQ(CustomLogHandler::logString.count("attempting connection"), 2);
}

TEST_F(GameLink, TriesTheServersInOrderAndGivesEachFiveSeconds) {
    // A listener whose queue is full leaves further callers without an answer.
    QTcpServer stalled;
    stalled.setListenBacklogSize(0);
    stalled.listen(QHostAddress::LocalHost);
    stalled.pauseAccepting();
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, stalled.serverPort());
    queued.waitForConnected();
    QTcpServer working;
    working.listen(QHostAddress::LocalHost);

    JsonArray servers;
    for (const int port : {quint16{1}, stalled.serverPort(), working.serverPort()}) {
        // The ID repeats the port, so the connected ID tells which server was reached.
        servers.Add(JsonObject{{"ID", port}, {"address", "127.0.0.1"}, {"port", port}});
    }
    service.AnswerBootstrap({{"servers", servers}});
    WaitForLog("Could not connect to 127.0.0.1:1");
    app.Advance(4.9);
    EXPECT_FALSE(Logged("Timed out"));
    app.WaitUntil([&] { return network.socketReady; });
    EXPECT_TRUE(Logged("Timed out"));
    EXPECT_EQ(network.connectedServerID, working.serverPort());
}
