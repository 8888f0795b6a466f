/*
 * Checks how the app starts: what it takes from the bootstrap reply, what it shows when that reply
 * is late, cut, damaged or refused, and which data directory belongs to a service's address. The
 * Bootstrap tests lay down an answer, let Main connect, and then read Main::instance and the
 * pages. The ServiceAddress tests work on addresses and directories without an app. The
 * SecureService tests run a server process with a certificate made on the spot, and need openssl
 * for it.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "app/service_address.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "support/damage.h"
#include "support/server_process.h"

using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

class Bootstrap : public ScriptedApp {
protected:
    static JsonArray Library() { return JsonArray().Add(ScriptedService::Puzzle(1)); }

    // The answer has to be laid down beforehand. The old time is read ahead of Connect(), because
    // one read after it might already be the new time, and the wait would then never end.
    void BootAgain() {
        const double before = Main::instance->prevConnectTime;
        Main::instance->Connect();
        app.WaitUntil([&] { return Main::instance->prevConnectTime > before; }, "the bootstrap");
    }
};

}  // namespace

TEST_F(Bootstrap, NamesTheDeviceAndReadsALooseReply) {
    // Numbers and flags come as text, a list has a gap, and a directory points outside. Of the
    // three instances just 11 can stay: its puzzle 9 is among the custom ones, while 12 is of the
    // removed puzzle 2 and 13 of a puzzle that the reply does not hold.
    Boot({{"userID", "23"},
          {"admin", "True"},
          {"workshop_host", "false"},
          {"friends", "4,,5"},
          {"segment_id", "2"},
          {"required_client_version", 13},
          {"server_time", static_cast<int>(Clock::Unix()) + 1000},
          {"puzzle_images_dir", "../../outside"},
          {"username_map", JsonArray().Add(JsonObject{{"id", "4"}, {"username", "Bo"}})},
          {"all_puzzles", Library().Add(ScriptedService::Puzzle(2, {{"removed", true}}))},
          {"custom_puzzles", JsonArray().Add(JsonObject{{"id", "9"}, {"custom_creator_id", "23"}})},
          {"instances", JsonArray()
                            .Add(ScriptedService::Instance(11, 9, {{"width", "7.9"}}))
                            .Add(ScriptedService::Instance(12, 2))
                            .Add(ScriptedService::Instance(13, 404))}});

    // On a first start there is no account yet, and version 0 says that no library is kept.
    EXPECT_THAT(service.RequestsFor(BOOTSTRAP).at(0).query.toStdString(),
                MatchesRegex("unique_id=[0-9]{30}&account_id=&cached_puzzle_library_version=0"));
    const Main& main = *Main::instance;
    EXPECT_EQ(main.userVoiceID, "seg2-user23");
    EXPECT_TRUE(main.admin && !main.workshop_host);
    EXPECT_THAT(main.friends, ElementsAre(4, 5));
    // The reply's time was taken 1000 seconds ahead; the tolerance covers what passes until the
    // app reads it.
    EXPECT_NEAR(main.serverTimeDelta, 1000, 60);
    EXPECT_EQ(main.GetUsername(4) + main.GetUsername(5), "Bo<unknown>");
    EXPECT_EQ(main.custom_puzzle_info_list.size(), 1u);
    // Stops the test here if the instance is missing, as the next line dereferences what is found
    // for 11.
    ASSERT_EQ(main.puzzle_instance_list.size(), 1u);
    EXPECT_EQ(main.GetInstanceInfo(11)->width, 7);
    EXPECT_EQ(main.page, Main::Page::MyPuzzles);

    // The canonical paths have ".." and links resolved, so the comparison is of where the
    // directory really lies and not of how its path is written.
    const QFileInfo images(Main::CachePath(main.puzzle_images_dir));
    EXPECT_TRUE(images.isDir() && images.canonicalFilePath().startsWith(QDir(DataPath("")).canonicalPath()));
    EXPECT_FALSE(Logged(Network::GetClientID()));
}

TEST_F(Bootstrap, SaysWhatIsWrongAndTriesAgainEveryTenSeconds) {
    const auto waitFor = [&](const char* term) {
        app.WaitUntil([&] { return app.Text("loadingText") == Tr(term); }, term);
    };
    service.down = true;
    waitFor("Messages/trouble_connecting");
    service.down = false;

    // No two neighbours expect the same text, nor does the first expect the one already shown, so
    // waitFor cannot be satisfied by the message of the failure before.
    const std::pair<ScriptedService::Reply, const char*> faults[] = {
        {{"<html>"}, "Messages/problem_fetching_data"},
        {{R"({"userID":1,"us)", 200, 500}, "Messages/trouble_connecting"},
        {{R"({"success":"false"})"}, "Messages/problem_fetching_data"},
        {{"{}", 503}, "Messages/trouble_accessing_data"},
        {{R"({"success":"false","message":"too_many_attempts"})", 400}, "Messages/too_many_attempts"},
    };
    for (const auto& [reply, term] : faults) {
        service.Answer(BOOTSTRAP, reply);
        // Each retry is due ten seconds after the last failure: 9.5 are skipped, the rest passes
        // in waitFor, and a retry that came too early would leave less than 10 on the clock.
        const double failedAt = Clock::Real();
        app.Advance(9.5);
        waitFor(term);
        EXPECT_GE(Clock::Real() - failedAt, 10) << term;
    }
    app.Advance(9.5);
    Boot();
    EXPECT_EQ(Main::instance->page, Main::Page::Library);
}

TEST_F(Bootstrap, ANewerOneEndsTheOlderAndNothingIsDoubled) {
    const JsonObject reply{{"all_puzzles", Library()},
                           {"instances", JsonArray().Add(ScriptedService::Instance(1, 1))},
                           {"workshops", JsonArray().Add(JsonObject{{"id", 3}})}};
    Boot(reply);
    // This older reply, for another user and with no puzzles, is held back until a newer one has
    // been taken.
    service.Answer(BOOTSTRAP, {.body = R"({"userID":99,"all_puzzles":[]})", .held = true});
    Main::instance->Connect();
    // The request must have reached the service before the answer is replaced, or it would get the
    // new answer instead of the held one.
    app.WaitUntil([&] { return service.RequestsFor(BOOTSTRAP).size() == 2; });
    service.AnswerBootstrap(reply);
    BootAgain();
    service.Release();
    // Leaves the late reply time to do harm, if it were still listened to.
    app.Advance(5);

    EXPECT_EQ(Main::instance->userID, ScriptedService::USER_ID);
    // The same lists came twice, so a size of 1 shows that they are replaced and not added to.
    EXPECT_EQ(Main::instance->workshop_record_list.size(), 1u);
    EXPECT_EQ(app.FindAll("myPuzzlesPage/instanceRow").size(), 1);
}

TEST_F(Bootstrap, RunsAgainWhenAPageIsShownADayLater) {
    Boot();
    app.OpenFromMenu("MyPuzzles");
    EXPECT_FALSE(Logged("Refreshing connection"));
    // The day passes as it does on a sleeping device. The test never calls Connect() itself, so
    // the second request comes from opening the page.
    Clock::AdvanceWhileSuspended(Main::SECONDS_PER_DAY);
    app.OpenFromMenu("Library");
    app.WaitUntil([&] { return service.RequestsFor(BOOTSTRAP).size() == 2; });
}

TEST_F(Bootstrap, KeepsTheLibraryAndAsksForAllOfItAfterTheCopyIsDamaged) {
    Boot({{"all_puzzles", Library()}, {"puzzle_library_version", 7}});
    // This reply has no all_puzzles, so the tile seen below must come from the library kept under
    // version 7.
    service.Answer(BOOTSTRAP, {R"({"userID":17,"puzzle_library_version":8})"});
    BootAgain();
    EXPECT_TRUE(service.RequestsFor(BOOTSTRAP).back().query.endsWith("version=7"));
    EXPECT_THAT(app.Texts("tile/title"), ElementsAre("Puzzle 1"));

    WriteFile(DataPath("puzzle_library.json"), R"([{"id":1,"ti)");
    Main::instance->Connect();
    EXPECT_EQ(app.AnswerDialog(), "Could not load puzzle library. Please try again.");
    EXPECT_TRUE(Device::QuitRequested());
    // Read again from the disk, to see what the next start will find and not what is in memory.
    // The default of -1 keeps a missing key from passing for the stored 0, with which the whole
    // library is asked for.
    Preferences::Load(DataPath("preferences.json"));
    EXPECT_EQ(Preferences::GetInt("cached_puzzle_library_version", -1), 0);
}

TEST_F(Bootstrap, LivesThroughDamagedRepliesAndThenTakesAGoodOne) {
    constexpr unsigned SEED = 7;
    constexpr int REPLIES = 40;
    const JsonObject keys{
        {"all_puzzles", Library().Add(ScriptedService::Puzzle(2)).Add(ScriptedService::Puzzle(3))},
        {"puzzle_library_version", 3},
        {"friends", "4,5"},
        {"username_map", JsonArray().Add(JsonObject{{"id", 4}, {"username", "Bo"}})},
        {"instances", JsonArray().Add(ScriptedService::Instance(11, 1)).Add(ScriptedService::Instance(12, 2))},
        {"invitations", JsonArray().Add(ScriptedService::Instance(13, 3, {{"host", 4}}))},
        {"workshops", JsonArray().Add(JsonObject{{"id", 2}, {"title", "Club"}, {"host", 4}, {"creation_time", 5}})},
        {"tags", JsonArray().Add(JsonObject{{"id", 1}, {"name", "nature"}})},
    };
    Boot(keys);
    const QByteArray good = service.AnswerBootstrap(keys);

    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(SEED);
    for (int reply = 0; reply < REPLIES; ++reply) {
        // Each round damages the good reply anew, so the faults do not pile up until nothing of it
        // is left to read.
        service.Answer(BOOTSTRAP, {Damage(QString::fromUtf8(good), random).toUtf8()});
        // BootAgain() would not do here, as a damaged reply need not lead to a finished bootstrap
        // that it could wait for.
        Main::instance->Connect();
        app.Settle();
        while (app.Shows("dialogLeft")) app.AnswerDialog();
    }

    service.Answer(BOOTSTRAP, {good});
    BootAgain();
    // The puzzles in progress slide in.
    app.Settle();
    app.OpenFromMenu("Library");
    EXPECT_THAT(app.Texts("tile/title"), ElementsAre("Puzzle 1", "Puzzle 2", "Puzzle 3"));
    // Instances 11 and 12; the invitation to 13 is not among them.
    EXPECT_EQ(Main::instance->puzzle_instance_list.size(), 2u);
}

TEST_F(Bootstrap, StopsAtAServiceThatNeedsANewerApp) {
    // One more than the 13 that the app accepts in the first test. Boot() is not used, since this
    // start is meant to end at the dialog.
    service.AnswerBootstrap({{"required_client_version", 14}});
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/version_obsolete"));
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(Main::instance->userID, 0);
}

TEST(ServiceAddress, HasOneFormAndOneDirectoryForEachService) {
    EXPECT_EQ(ServiceBaseUrl("HTTP://Host:8470"), "http://host:8470/");
    EXPECT_EQ(ServiceBaseUrl("https://host/club"), "https://host/club/");
    // No scheme, a scheme other than the web's, and no host: each gives an empty address.
    for (const char* address : {"host:8470", "file:///tmp/", "http://"}) EXPECT_EQ(ServiceBaseUrl(address), "");
    EXPECT_NE(ServiceDirectoryName("http://host:8470/"), ServiceDirectoryName("http://host:8480/"));
}

// A host that turns HTTPS on keeps its players, whichever of the two addresses they kept their data under.
TEST(ServiceAddress, IsOneServiceUnderEitherScheme) {
    const QTemporaryDir root;
    const QString plain = root.filePath(ServiceDirectoryName("http://host:8470/club/"));
    const QString secure = root.filePath(ServiceDirectoryName("https://host:8470/club/"));
    const auto directories = [&] {
        return QStringList{ServiceDataDirectory(root.path(), "http://host:8470/club/"),
                           ServiceDataDirectory(root.path(), "https://host:8470/club/")};
    };
    // The assertions return from the function they stand in, which has to return void; here that
    // ends the lambda and not the test.
    const auto saveAt = [](const QString& directory, int secondsAgo) {
        ASSERT_TRUE(QDir().mkpath(directory));
        QFile file(directory + "/preferences.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("{}") == 2 && file.flush());
        // Set after the flush, because a write that came later would renew the modification time.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };

    // Each address keeps new data where it always did.
    EXPECT_EQ(directories(), QStringList({plain, secure}));
    // Another port or another path is another service, whatever the scheme.
    EXPECT_NE(ServiceDataDirectory(root.path(), "https://host:8471/club/"), plain);
    EXPECT_NE(ServiceDataDirectory(root.path(), "https://host:8470/"), plain);
    // A directory with nothing kept in it counts for nothing.
    ASSERT_TRUE(QDir().mkpath(plain));
    EXPECT_EQ(directories(), QStringList({plain, secure}));
    saveAt(secure, 100);
    // Just one of the two holds data, so both addresses lead to it.
    EXPECT_EQ(directories(), QStringList({secure, secure}));
    // Now both hold data and the later one wins: 100 seconds ago is after 200, so nothing changes.
    // At 10 seconds the plain one is the newer and takes over for both.
    saveAt(plain, 200);
    EXPECT_EQ(directories(), QStringList({secure, secure}));
    saveAt(plain, 10);
    EXPECT_EQ(directories(), QStringList({plain, plain}));
}

namespace {

// A host's own certificate for the loopback address, and its key.
struct OwnCertificate {
    // The address stands in subjectAltName, as that is where a client looks for an IP address. The
    // key has no passphrase, so the server can read it unasked. Without openssl, waitForFinished()
    // is false and made stays false, on which the tests skip.
    OwnCertificate() {
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
        made = openssl.waitForFinished() && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }

    QStringList ServerArguments() const { return {"--tls-cert", certificate, "--tls-key", key}; }

    // Declared before the two paths, which are built from it. The files go when this object does,
    // so it has to outlive the server's start.
    QTemporaryDir directory;
    QString certificate = directory.filePath("certificate.pem"), key = directory.filePath("key.pem");
    bool made = false;
};

// As a player's system does once they have trusted the host's certificate.
class TrustedCertificate {
public:
    // Changes the default of the whole process, so it must be made before the app that is to
    // connect under it.
    explicit TrustedCertificate(const QString& path) {
        QSslConfiguration trusting = before;
        trusting.addCaCertificates(path);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    // Runs also when a failed assertion leaves the test early, so later tests do not inherit the
    // trust.
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(before); }

private:
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
};

}  // namespace

// A host's own certificate, which this system does not trust, is named on the Loading page as the reason.
TEST(SecureService, IsNotReachedThroughACertificateThatIsNotTrustedAndSaysSo) {
    const OwnCertificate own;
    if (!own.made) GTEST_SKIP() << "openssl makes no certificate here";
    ServerProcess server({.arguments = own.ServerArguments()});
    ASSERT_TRUE(server.Url().startsWith("https://")) << server.Url().toStdString();

    AppHarness app({.serviceUrl = server.Url()});
    app.WaitUntil([&] { return app.Text("loadingText") == Tr("Messages/certificate_not_trusted"); },
                  "the certificate's trouble");
    app.Screenshot("untrusted_certificate");
    EXPECT_EQ(Main::instance->page, Main::Page::Loading);
    // The page tells the player the kind of trouble, while the log adds the exact reason.
    EXPECT_TRUE(CustomLogHandler::logString.contains(
        "Error fetching connection data: The certificate is not trusted: The certificate is self-signed"))
        << CustomLogHandler::logString.right(1000).toStdString();
}

// A device that played before its host turned HTTPS on finds its user and their puzzles under the new address.
TEST(SecureService, KeepsThePlayersOfAHostThatTurnsItOn) {
    const OwnCertificate own;
    if (!own.made) GTEST_SKIP() << "openssl makes no certificate here";
    ServerProcess server;
    const QTemporaryDir root;
    const QString plainUrl = server.Url();
    // The app is a temporary and ends with this statement, so the data directory is free before
    // the second app opens it.
    const QString before =
        OtherApp({.serviceUrl = plainUrl, .dataDirectory = ServiceDataDirectory(root.path(), plainUrl)})
            .Do([](AppHarness& app) {
                StartFromLibrary(app);
                LeavePuzzle(app);
                return UserAndPuzzles(app);
            });
    // An ending of ": " would mean that no puzzle was listed, and equal texts at the end would
    // then prove little.
    ASSERT_FALSE(before.endsWith(": "));

    server.Stop();
    server.Start(own.ServerArguments());
    const QString secureUrl = server.Url();
    // Host and port must have stayed the same over the restart, since the two addresses share a
    // directory only when nothing but the scheme differs.
    ASSERT_EQ(secureUrl, QString(plainUrl).replace("http://", "https://"));
    const TrustedCertificate trusted(own.certificate);
    AppHarness app({.serviceUrl = secureUrl, .dataDirectory = ServiceDataDirectory(root.path(), secureUrl)});
    EXPECT_EQ(UserAndPuzzles(app), before);
}
