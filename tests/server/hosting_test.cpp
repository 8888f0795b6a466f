// The program as its host meets it.
#include <httplib.h>

#include <QProcess>
#include <atomic>
#include <filesystem>
#include <list>
#include <thread>

#include "party.h"
#include "server/files.h"

namespace {

using Hosting = Party;

// The server's data moved onto a small disk of its own while this lives. Mounting one takes root.
class SmallDisk {
public:
    // The steps run in a fixed order: stop the server, copy its data aside, mount the empty disk
    // over the directory, copy the data back, start again. If the mount fails, the original
    // directory is still in place and the server runs on it as before.
    SmallDisk(ServerProcess& server, const QString& size) : server(server), data(server.DataDirectory()) {
        using std::filesystem::copy_options;
        server.Stop();
        // The copy is needed because a mount hides what the directory held before.
        std::filesystem::copy(data.toStdString(), aside.path().toStdString(), copy_options::recursive);
        mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", data}) == 0;
        if (mounted) {
            std::filesystem::copy(aside.path().toStdString(), data.toStdString(),
                                  copy_options::recursive | copy_options::overwrite_existing);
        }
        server.Start();
    }
    ~SmallDisk() {
        // Without a mount there is nothing to undo, and the server is left running.
        if (!mounted) return;
        server.Kill();
        // Lazily, since the ended server may still be letting go of its files.
        QProcess::execute("umount", {"--lazy", data});
    }

    // Remounting changes the limit in place and keeps the files, so a full disk can be given room
    // without copying anything.
    void Resize(const QString& size) const { QProcess::execute("mount", {"-o", "remount,size=" + size, data}); }

    // Callers check this before relying on the limit. It stays false when the mount is refused,
    // which also tells the destructor to leave the directory alone.
    bool mounted = false;

private:
    // Held by reference, so the server has to outlive this object.
    ServerProcess& server;
    const QString data;
    QTemporaryDir aside;
};

// Each saver thread stores ever higher numbers in its own game and notes a number only after the
// server has answered "ok". After every kill the number loaded back may not be lower than the last
// one noted.
TEST_F(Hosting, EverySaveAnsweredWithSuccessSurvivesAKill) {
    constexpr int SAVERS = 4;
    constexpr int KILLS = 3;
    constexpr int SAVES_BEFORE_KILL = 30;
    // The text depends on the number alone: 27 gives "27" followed by 100,000 times 'b', since 27
    // % 26 is 1. A board that was stored in part, or with another save's number, therefore does
    // not compare equal.
    const auto board = [](int placed) { return std::to_string(placed) + std::string(100'000, 'a' + placed % 26); };
    struct Saver {
        int game = 0;
        int confirmed = 0;
    } savers[SAVERS];
    // With a game of its own, each saver has its count written by one thread at a time.
    for (Saver& saver : savers) saver.game = host.StartPuzzle({{"width", 100}, {"height", 100}})["id"].Int();

    for (int kill = 0; kill < KILLS; ++kill) {
        std::atomic<int> saves = 0;
        std::atomic<int> running = SAVERS;
        const auto saveUntilKilled = [&](Saver* saver) {
            // The count of saves rises only after a success, since the break skips the increment.
            // After a kill the loop resumes one above the last confirmed number, which may repeat
            // a save that was stored but never answered; the same number gives the same board.
            for (int placed = saver->confirmed + 1;; ++placed, ++saves) {
                const Fields save{{"num_pieces_placed", placed}, {"state", board(placed)}};
                if (Verdict(host.Save(saver->game, save)) != "ok") break;
                saver->confirmed = placed;
            }
            // This also ends the wait in the main thread if a saver stops early, which would
            // otherwise spin until enough saves were counted.
            --running;
        };
        std::vector<std::jthread> threads;
        for (Saver& saver : savers) threads.emplace_back(saveUntilKilled, &saver);
        while (running == SAVERS && saves < SAVES_BEFORE_KILL) std::this_thread::yield();
        // A saver that has stopped before the kill was refused by a live server, so it counts as a
        // failure.
        EXPECT_EQ(running, SAVERS);
        server.Kill();
        // Destroying the threads joins them, so the confirmed numbers are final when they are read
        // below. It has to follow the kill, because a saver's loop ends only when a save fails.
        threads.clear();

        server.Start();
        for (const Saver& saver : savers) {
            const Json saved =
                host.Get("load_state", {{"instance_id", saver.game}, {"newer_than", 0}})["puzzle_instance_info"];
            const int placed = saved["num_pieces_placed"].Int();
            // The stored number may be higher, since a save can reach the disk and lose its answer
            // to the kill. With 7 confirmed, loading 8 is fine and loading 6 is a loss.
            EXPECT_GE(placed, saver.confirmed);
            // Zero means that no save was stored yet, so there is no board to compare.
            EXPECT_TRUE(placed == 0 || saved["state"].Utf8() == board(placed));
        }
    }
}

TEST_F(Hosting, AFullDiskIsToldOnceAndMakesTheServiceBusyWithoutLosingAConfirmedSave) {
    const SmallDisk disk(server, "6M");
    if (!disk.mounted) GTEST_SKIP() << "no small disk could be mounted";
    std::vector<std::pair<int, std::string>> confirmed;
    std::string verdict = "ok";
    // The bound of 20 boards ends the loop even if the disk never fills; the verdict is then still
    // "ok" and fails the check below.
    for (int board = 0; verdict == "ok" && board < 20; ++board) {
        const Json started = host.StartPuzzle();
        // Starting a game can be what the full disk refuses, so its answer is taken as the verdict
        // too.
        if (!started["id"].Exists()) {
            verdict = Verdict(started);
            break;
        }
        // Each board is a little over 1 MiB, so the 6 MiB disk fills after a few. The leading
        // number makes every board different, so that one game's board cannot pass for another's.
        const std::string state = std::to_string(board) + std::string(1 << 20, 'b');
        verdict = Verdict(host.Save(started["id"].Int(), {{"state", state}}));
        if (verdict == "ok") confirmed.emplace_back(started["id"].Int(), state);
    }
    EXPECT_EQ(verdict, "service_busy");
    EXPECT_GE(confirmed.size(), 2U);
    const HttpReply newcomer = Fetch(server, "/script/connect.php?unique_id=" + std::string(32, 'c'));
    EXPECT_EQ(newcomer.status, 503);
    const std::string log = server.Output().toStdString();
    const std::string told = "Refused (disk full) " + server.DataDirectory().toStdString() + "/interlock.db";
    EXPECT_THAT(log, HasSubstr(told));
    // Equal first and last positions mean that the line appears once, although more than one
    // request was refused. Both searches would also agree on finding nothing, which the check
    // before this one rules out.
    EXPECT_EQ(log.find(told), log.rfind(told));
    EXPECT_THAT(log, testing::Not(HasSubstr("failed")));

    // A kill gives the server no chance to write anything more, so the boards read back below were
    // on the disk already. The disk grows before the start so that the server has room again.
    server.Kill();
    disk.Resize("64M");
    server.Start();
    for (const auto& [game, state] : confirmed) {
        EXPECT_EQ(
            host.Get("load_state", {{"instance_id", game}, {"newer_than", 0}})["puzzle_instance_info"]["state"].Utf8(),
            state);
    }
}

TEST_F(Hosting, AStopIsAnnouncedAndLosesNothing) {
    EXPECT_EQ(server.Stop(), 0) << server.Output().toStdString();
    for (RawPlayer* player : {&host, &guest}) {
        EXPECT_EQ(player->Receive(), R"({"command":"announcement","message":"svr_announce_update_now"})");
        EXPECT_EQ(player->Receive(), R"({"command":"disconnect"})");
    }
    server.Start();
    // The stop ended the old links. Only the guest links again, so the game's members are Gil
    // alone.
    guest.Link();
    EXPECT_THAT(Each(guest.JoinGame(game)["members"], "username"), ElementsAre("Gil"));
    EXPECT_EQ(guest.Bootstrap()["all_puzzles"].Elements().size(), 3);
}

TEST_F(Hosting, APortInUseIsAClearError) {
    // In each pair one port is taken by the running server and the other is 0, which lets the
    // system choose. Their sum is therefore the taken port, and that is the one the message must
    // name.
    for (const auto& [httpPort, gamePort] : {std::pair(server.HttpPort(), 0), std::pair(0, server.GamePort())}) {
        const auto [exitCode, output] = server.Run(
            {"--http-port", QString::number(httpPort), "--game-port", QString::number(gamePort), "--voice-port", "0"});
        EXPECT_EQ(exitCode, 1);
        EXPECT_THAT(output.toStdString(),
                    HasSubstr("port " + std::to_string(httpPort + gamePort) + ": Address already"));
    }
}

// As on a disk mounted read-only: the directory, or the database alone. Root could write anywhere else.
TEST_F(Hosting, DataThatCannotBeWrittenIsAClearErrorAtStart) {
    // Once this server has stopped, the runs below are the only ones to use its data.
    ASSERT_EQ(server.Stop(), 0);
    const QString data = server.DataDirectory();
    const std::pair<QString, std::string> cases[] = {
        {data, "cannot write in the data directory " + data.toStdString() + ": Read-only file system"},
        {data + "/interlock.db", "cannot write the database " + data.toStdString() + "/interlock.db"},
    };
    for (const auto& [readOnly, error] : cases) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The new user and mount namespaces allow a bind mount without real root, and the mount
        // vanishes with the process. In the script $1 is the path made read-only, $2 the server
        // program and $3 the data directory. Because of exec, the exit code is the server's own.
        run.start("unshare",
                  {"--map-root-user", "--mount", "sh", "-c",
                   R"(mount --bind -o ro "$1" "$1" && exec "$2" --data-dir "$3" --http-port 0 --game-port 0 )"
                   "--voice-port 0",
                   "sh", readOnly, ServerProgram(), data});
        ASSERT_TRUE(run.waitForFinished());
        const std::string output = run.readAll().toStdString();
        // The word is taken as a sign that the namespace or the bind mount was refused on this
        // machine, in which case the server never ran.
        if (output.find("mount") != std::string::npos) GTEST_SKIP() << output;
        EXPECT_EQ(run.exitCode(), 1) << output;
        EXPECT_THAT(output, HasSubstr("interlock-server: " + error)) << output;
        EXPECT_THAT(output, Not(HasSubstr("listening on")));
    }
}

TEST_F(Hosting, AGrantedAdminIsWhomPlayersAreToldToWriteTo) {
    host.Get("change_email", {{"email", "hana@example.org"}});
    EXPECT_EQ(guest.Bootstrap()["contact_url"].Utf8(), "");
    // An unknown name is an error, while "hana" finds Hana, so the command ignores case. The
    // running server shows the change without a restart.
    EXPECT_EQ(server.Run({"grant", "Nobody", "admin"}).exitCode, 1);
    EXPECT_EQ(server.Run({"grant", "hana", "admin"}).exitCode, 0);
    EXPECT_TRUE(host.Bootstrap()["admin"].Flag());
    EXPECT_EQ(guest.Bootstrap()["contact_url"].Utf8(), "mailto:hana@example.org");
}

TEST_F(Hosting, FeedbackIsFiledAsHarmlessText) {
    const std::string longText(20'000, 'x');
    EXPECT_EQ(Verdict(guest.Post("record_feedback", {{"email", "gil@example.org"}, {"feedback", "\x1B" + longText}})),
              "ok");
    // One of the two spaces after "feedback:" belongs to the label and the other stands in place
    // of the escape byte. The 20,000 characters are kept in full.
    EXPECT_EQ(server.Feedback().join("").toStdString(),
              "from: Gil\nemail: gil@example.org\nfeedback:  " + longText + "\nlog: \n");
}

TEST_F(Hosting, FeedbackTakesOnlySoMuchOfTheDiskForEachUserAndAddress) {
    const std::string log(1 << 20, 'l');
    const auto send = [&](const RawPlayer& player) {
        return Verdict(player.Post("record_feedback", {{"feedback", "Slow?"}, {"log", log}}));
    };
    // A user leaves at most 4 MiB a day, and every form is a little more than 1 MiB.
    for (const char* verdict : {"ok", "ok", "ok", "too_many_attempts", "too_many_attempts"})
        EXPECT_EQ(send(guest), verdict);
    // An address 16 MiB, however many users it makes.
    int kept = 3;
    // Twenty users try three forms each, which stays within each user's own limit. Fifteen forms
    // of slightly over 1 MiB fit into 16 MiB and a sixteenth does not, so 12 join the guest's 3.
    // The guest's refused forms used up none of the address's share, or fewer would fit.
    for (int sender = 0; sender < 20; ++sender) {
        const RawPlayer player(server);
        for (int form = 0; form < 3; ++form) kept += send(player) == "ok";
    }
    EXPECT_EQ(kept, 15);
    qsizetype bytes = 0;
    for (const QString& form : server.Feedback()) bytes += form.size();
    EXPECT_LE(bytes, 16 << 20);
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: feedback bytes of) 127.0.0.1"));
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: feedback bytes from) 127.0.0.1"));
    // A short message still fits.
    EXPECT_EQ(Verdict(host.Post("record_feedback", {{"feedback", "Fine now"}})), "ok");
}

TEST_F(Hosting, TheSavedBoardsOfOneHostTakeAtMost64MiB) {
    // A board has 2,095,104 letters and 13 characters around them. Thirty-two take 67,043,744
    // bytes of the 67,108,864 allowed, which leaves 65,120: too little for another board, enough
    // for a tiny one.
    const std::string board = "{\"pieces\":\"" + std::string((2 << 20) - 2048, 'b') + "\"}";
    std::vector<int> boards;
    const auto saveNew = [&](const RawPlayer& player) {
        boards.push_back(player.StartPuzzle()["id"].Int());
        return Verdict(player.Save(boards.back(), {{"state", board}}));
    };
    for (int instance = 0; instance < 32; ++instance) ASSERT_EQ(saveNew(guest), "ok") << instance;
    EXPECT_EQ(saveNew(guest), "too_large");
    // A board replaces what its instance held, and the others' boards are their own.
    const int small = guest.StartPuzzle()["id"].Int();
    EXPECT_EQ(Verdict(guest.Save(small, {{"state", "{}"}})), "ok");
    EXPECT_EQ(Verdict(host.Save(game, {{"state", board}})), "ok");
    EXPECT_EQ(Verdict(host.Save(game, {{"state", board + ' '}})), "ok");

    // Boards saved before there was a bound may take more. Their host still plays on and finishes, but grows no board.
    server::Database(server.DataDirectory().toStdString() + "/interlock.db")
        .Run("UPDATE instances SET board_bytes = ? WHERE id = ?", int64_t{16 << 20}, small);
    // The total is now beyond the bound. A board of unchanged size and a smaller one are still
    // accepted, while a single byte more is refused.
    EXPECT_EQ(Verdict(guest.Save(boards[0], {{"state", board}})), "ok");
    EXPECT_EQ(Verdict(guest.Save(boards[1], {{"state", "{}"}, {"num_pieces_placed", 12}})), "ok");
    EXPECT_EQ(Verdict(guest.Save(boards[2], {{"state", board + ' '}})), "too_large");
}

TEST_F(Hosting, AMailNamesTheServiceByItsOwnAddressWhateverTheRequestSays) {
    // The request is written by hand so that its Host header can name another site, which the mail
    // must not repeat.
    RawSocket request(server.HttpPort());
    request.Write("GET /script/invite_by_email.php?unique_id=" + host.clientID + "&puzzle_instance_id=" +
                  std::to_string(game) + "&email=ivy@example.org HTTP/1.1\r\nHost: evil.example\r\n\r\n");
    EXPECT_TRUE(request.ReadUntil(R"("success":"true")"));
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_THAT(server.Mails()[0].toStdString(), HasSubstr("\nService: " + server.Url().toStdString() + "\n"));
}

TEST(HostingOptions, MailGoesToTheProgramWithThePublicAddressAndItsFailureIsReported) {
    const QTemporaryDir directory;
    const QString program = directory.filePath("send mail");
    // The script records its arguments and the mail beside itself, then fails for one address. The
    // address is the third argument, after "-i" and "--". The space in the program's name shows
    // that its path is not split into words.
    server::SaveFile(program.toStdString(),
                     "#!/bin/sh\n(echo \"$@\"; cat) > \"$0.out\"\ntest \"$3\" != down@example.org\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const ServerProcess server({.arguments = {"--sendmail", program, "--public-url", "https://example.org/puzzles"}});
    RawPlayer host(server);
    EXPECT_THAT(Each(host.Bootstrap()["servers"], "address"), ElementsAre("example.org"));

    const int game = host.StartPuzzle()["id"].Int();
    const auto invite = [&](const char* address) {
        return Verdict(host.Get("invite_by_email", {{"puzzle_instance_id", game}, {"email", address}}));
    };
    // The address starts with a dash and holds shell syntax, yet must reach the program unchanged:
    // neither read as an option nor expanded by a shell.
    EXPECT_EQ(invite("-$(id)@example.org"), "ok");
    EXPECT_THAT(server::LoadFile(program.toStdString() + ".out").value_or(""),
                AllOf(HasSubstr("-i -- -$(id)@example.org\nTo: "), HasSubstr("https://example.org/puzzles/\n")));
    // The script exits with an error for this address, and the player is told so instead of "ok".
    EXPECT_EQ(invite("down@example.org"), "server_error");
}

TEST(HostingOptions, HttpsIsServedBesideHandshakesLeftUnfinished) {
    const QTemporaryDir directory;
    const QString certificate = directory.filePath("certificate.pem");
    const QString key = directory.filePath("key.pem");
    ASSERT_EQ(QProcess::execute("openssl",
                                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                 "-days", "1", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate}),
              0);
    const ServerProcess server({.arguments = {"--tls-cert", certificate, "--tls-key", key}});
    EXPECT_TRUE(server.Url().startsWith("https://"));
    // More than there are threads to answer requests: each promises a greeting that never comes.
    std::list<RawSocket> unfinished;
    for (int address = 2; address < 6; ++address) {
        const std::string from = "127.0.0." + std::to_string(address);
        while (unfinished.size() < 40U * (address - 1)) {
            unfinished.emplace_back(server.HttpPort(), from.c_str()).Write("\x16\x03\x01\x02\x00");
        }
    }

    httplib::SSLClient client("127.0.0.1", server.HttpPort());
    // The certificate is self-signed, so verifying it would fail.
    client.enable_server_certificate_verification(false);
    client.set_keep_alive(true);
    const auto begun = std::chrono::steady_clock::now();
    for (int request = 0; request < 2; ++request) {
        const httplib::Result ranks = client.Get("/ranks.json");
        ASSERT_TRUE(ranks);
        EXPECT_EQ(ranks->status, 200);
    }
    const httplib::Result form =
        client.Post("/script/tutorial_completed.php", "unique_id=nobody", "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_THAT(form->body, HasSubstr("user_not_found"));
    // The time covers the client's handshake and all three requests, so waiting for the unfinished
    // handshakes would show here.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
}

}  // namespace
