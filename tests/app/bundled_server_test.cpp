// The server that the app starts for itself, as a child of this test, on loopback ports of its own.
#include <gmock/gmock.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <csignal>

#include "app/bundled_server.h"
#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/files.h"
#include "engine/core/localization.h"
#include "net/network.h"
#include "support/own_loopback.h"
#include "support/server_process.h"

using testing::HasSubstr;

namespace {

constexpr int PATIENCE_MS = 60'000;

// A port of its own on the process's own loopback, where no other test's server may take it first.
QString FreeAddress() {
    constexpr int FIRST_PORT = 20000;
    static int made = 0;
    return QString("http://%1:%2/").arg(OwnLoopback().toString()).arg(FIRST_PORT + made++);
}

class OwnServer : public testing::Test {
protected:
    QStringList Arguments() const {
        return {"--data-dir", data.filePath("server"), "--library", WriteTestLibrary(data.path(), 1), "--game-port",
                "0",          "--voice-port",          "0"};
    }

    static bool Logged(const QString& text) { return CustomLogHandler::logString.contains(text); }

    QTemporaryDir data;
    const QString url = FreeAddress();
    BundledServer server{ServerProgram()};
};

// A shell script in place of the server program.
void WriteProgram(const QString& path, const QString& script) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script.toUtf8());
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Once nothing stands in its way any longer.
void WaitForTheServerAndTheBootstrap(AppHarness& app, double pause) {
    app.Advance(pause);
    app.WaitUntil([] { return CustomLogHandler::logString.contains("The bundled server is listening again"); },
                  "the server");
    app.Advance(Main::RETRY_DELAY);
    app.WaitUntilOnline();
}

void WaitForTheLink(AppHarness& app) {
    app.Advance(Network::PAUSE_BEFORE_RETRY);
    app.WaitUntil([] { return Network::instance->socketReady; }, "the link");
}

}  // namespace

TEST_F(OwnServer, ComesBackOnItsDataAndPortsWhenKilledAndThePlayersPlayOnTogether) {
    ASSERT_TRUE(server.EnsureRunning(url, Arguments()));
    AppHarness app({.serviceUrl = url});
    const QString code = StartFromLibrary(app);
    OtherApp guest({.serviceUrl = url});
    guest.Do([](AppHarness& app, QString code) { JoinByCode(app, code); }, code);
    WaitForMembers(app, 2);

    const qint64 killed = server.ProcessID();
    ASSERT_EQ(kill(static_cast<pid_t>(killed), SIGKILL), 0);
    app.WaitUntil([] { return Logged("The bundled server is listening again"); }, "the server");
    EXPECT_TRUE(Logged("The bundled server has ended by itself (it was stopped by a signal), so it is started again"));
    EXPECT_NE(server.ProcessID(), killed);
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/connection_lost"));

    // As after any lost link: the links come back to the same game port, and the puzzle to the same data.
    WaitForTheLink(app);
    ContinueFromMyPuzzles(app);
    guest.Do(
        [](AppHarness& app, QString code) {
            app.AnswerDialog();
            WaitForTheLink(app);
            JoinByCode(app, code);
        },
        code);
    WaitForMembers(app, 2);
}

TEST_F(OwnServer, SaysOnTheLoadingPageWhyItDoesNotStartAndIsTriedAgainLessAndLessOften) {
    // Where the server would keep its data, a file stands in the way.
    QFile blocking(data.filePath("server"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    EXPECT_FALSE(server.EnsureRunning(url, Arguments()));
    EXPECT_THAT(server.Problem().toStdString(), HasSubstr("Not a directory"));

    AppHarness app({.serviceUrl = url});
    const QString explained = Tr("Messages/own_server_does_not_start", {{"reason", server.Problem()}});
    app.WaitUntil([&] { return app.Text("loadingText") == explained; }, "the reason");
    app.Screenshot("own_server_does_not_start");
    for (const int pause : {2, 4}) {
        app.Advance(pause / 2.0);
        app.WaitUntil([&] { return Logged(QString("Next try in %1 s").arg(pause)); }, "another try");
    }

    ASSERT_TRUE(QFile::remove(data.filePath("server")));
    WaitForTheServerAndTheBootstrap(app, 4);
    EXPECT_TRUE(server.Problem().isEmpty());
}

// A server that comes up and ends at once, again and again, would otherwise be started in every frame.
TEST_F(OwnServer, OneThatEndsSoonAfterEachStartIsTriedAgainLessAndLessOften) {
    const QString runs = data.filePath("runs");
    const QString program = data.filePath("short-lived-server");
    WriteProgram(program, QString("echo run >> '%1'\n"
                                  "echo 'listening on 127.0.0.1, game server on port 1, voice relay on port 2'\n")
                              .arg(runs));
    const auto started = [&] { return ReadFile(runs).bytes.count("run"); };

    BundledServer shortLived(program);
    ASSERT_TRUE(shortLived.EnsureRunning(url, {}));
    AppHarness app({.serviceUrl = url});
    // The first end is taken for a crash, and the server is started again at once.
    app.WaitUntil([] { return Logged("so it is started again in 1 s"); }, "a pause");
    EXPECT_EQ(started(), 2);
    app.Advance(1);
    app.WaitUntil([] { return Logged("so it is started again in 2 s"); }, "a longer pause");
    EXPECT_EQ(started(), 3);
}

// As when another copy of the app, whose server this one used, quits.
TEST_F(OwnServer, StartsAsSoonAsTheOtherServerThatItUsedIsGone) {
    ServerProcess other;
    const QStringList sameDataAndPorts = {"--data-dir",   other.DataDirectory(),
                                          "--game-port",  QString::number(other.GamePort()),
                                          "--voice-port", QString::number(other.VoicePort())};
    ASSERT_TRUE(server.EnsureRunning(other.Url(), sameDataAndPorts));
    const auto connected = [] { return CustomLogHandler::logString.count("Connected to server"); };
    const qsizetype before = connected();
    AppHarness app({.serviceUrl = other.Url()});
    app.WaitUntilOnline();
    app.WaitUntil([&] { return connected() == before + 1; }, "the link");
    EXPECT_TRUE(server.Problem().isEmpty());

    ASSERT_EQ(other.Stop(), 0);
    app.WaitUntil([] { return Logged("any longer, so the bundled one is started"); }, "the start");
    app.WaitUntil([] { return Logged("The bundled server is listening again"); }, "the server");
    WaitForTheLink(app);
    app.WaitUntil([&] { return connected() == before + 2; }, "the link to it");
    EXPECT_TRUE(server.Problem().isEmpty());
}

// A newcomer, whom the intro would otherwise ask for a name over the reason.
TEST_F(OwnServer, SaysOnTheLoadingPageWhyItCannotComeBackAndGoesHomeOnceItIs) {
    ASSERT_TRUE(server.EnsureRunning(url, Arguments()));
    AppHarness app({.serviceUrl = url, .newcomer = true});
    app.WaitUntilOnline();
    app.WaitForPage(Main::Page::Library);
    app.WaitUntil([&] { return app.Shows("introText"); }, "the intro");

    // Another program takes the game port as soon as the server is gone.
    const quint16 gamePort = Network::instance->servers.at(0).port;
    ASSERT_EQ(kill(static_cast<pid_t>(server.ProcessID()), SIGKILL), 0);
    QTcpServer taker;
    const QDeadlineTimer deadline(PATIENCE_MS);
    while (!taker.listen(OwnLoopback(), gamePort) && !deadline.hasExpired()) QThread::msleep(10);
    ASSERT_TRUE(taker.isListening()) << taker.errorString().toStdString();

    app.WaitUntil([&] { return !server.Problem().isEmpty(); }, "the failed start");
    EXPECT_THAT(server.Problem().toStdString(), HasSubstr("Address already in use"));
    app.WaitForPage(Main::Page::Loading);
    const QString explained = Tr("Messages/own_server_does_not_start", {{"reason", server.Problem()}});
    app.WaitUntil([&] { return app.Text("loadingText") == explained; }, "the reason");
    app.Settle();
    EXPECT_FALSE(app.Shows("introText"));
    app.Screenshot("own_server_does_not_come_back");

    taker.close();
    WaitForTheServerAndTheBootstrap(app, BundledServer::FIRST_RETRY_PAUSE * 2);
    app.WaitForPage(Main::Page::Library);
    EXPECT_TRUE(server.Problem().isEmpty());
    app.WaitUntil([&] { return app.Shows("introText"); }, "the intro again");
}

// As when the disk that holds the data became read-only while the server ran: it comes back refusing, and says why.
TEST_F(OwnServer, SaysOnTheLoadingPageThatItCannotComeBackOnDataThatCannotBeWritten) {
    const QString readOnly = data.filePath("read-only");
    const QString program = data.filePath("server-on-a-disk-that-may-turn-read-only");
    WriteProgram(program, QString("[ -e '%1' ] || exec '%2' \"$@\"\n"
                                  "exec unshare --map-root-user --mount sh -c "
                                  "'mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"' '%3' '%2' \"$@\"\n")
                              .arg(readOnly, ServerProgram(), data.filePath("server")));
    BundledServer onDisk(program);
    ASSERT_TRUE(onDisk.EnsureRunning(url, Arguments()));
    AppHarness app({.serviceUrl = url});
    app.WaitUntilOnline();
    app.WaitForPage(Main::Page::Library);

    QFile(readOnly).open(QIODevice::WriteOnly);
    ASSERT_EQ(kill(static_cast<pid_t>(onDisk.ProcessID()), SIGKILL), 0);
    app.WaitUntil([&] { return !onDisk.Problem().isEmpty(); }, "the failed start");
    if (onDisk.Problem().contains("mount")) GTEST_SKIP() << onDisk.Problem().toStdString();
    EXPECT_EQ(onDisk.Problem(), "interlock-server: cannot write in the data directory " + data.filePath("server") +
                                    ": Read-only file system");
    app.WaitForPage(Main::Page::Loading);
    EXPECT_EQ(app.Text("loadingText"), Tr("Messages/own_server_does_not_start", {{"reason", onDisk.Problem()}}));
    app.Screenshot("own_server_on_read_only_data");
}
