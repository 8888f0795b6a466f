/*
 * Checks accounts, their limits and the log of refusals. The account tests each talk to a server
 * process of their own through two devices: Ada's, which has a password, and a tablet, which
 * starts as another user and may log in to her account. Limits are spent through real requests up
 * to the counts that the server's own constants give, and then one more must be refused. The
 * throttle, the origin of an address and the refusal log are also tested directly, the
 * time-dependent ones with times passed in, so that nothing waits.
 */
#include <QDirIterator>
#include <QRegularExpression>

#include "party.h"
#include "server/api/throttle.h"
#include "server/files.h"
#include "server/origin.h"
#include "server/refusals.h"
#include "server/store/database.h"

namespace {

// The space, ampersand, equals sign, plus and non-ASCII letter have to survive encoding on the way
// to the server, or the log-ins below fail.
constexpr const char* PASSWORD = "pass & word=+ü";

class Accounts : public testing::Test {
protected:
    // The members below are already constructed here. Creating the password spends one hash of the
    // address's ration, which the test of that ration counts.
    Accounts() {
        ada.accountID =
            ada.Get("create_password", {{"password", PASSWORD}, {"email", "ada@example.org"}})["account_id"].Utf8();
    }

    // Gives the verdict of the log-in alone. The device takes the account id of the reply and
    // bootstraps even after a refusal, so a failed attempt changes its state too.
    static std::string LogIn(RawPlayer& device, const std::string& password) {
        const Json reply = device.Get("log_in", {{"username", "Ada"}, {"password", password}});
        device.accountID = reply["account_id"].Utf8();
        device.Bootstrap();
        return Verdict(reply);
    }

    // Asks from the tablet with the name and address in other cases than Ada's, so the lookup has
    // to ignore case. The password is taken from the first mail that has one, and is empty if none
    // does.
    std::string ResetPassword() const {
        EXPECT_EQ(Verdict(tablet.Get("reset_password", {{"username", "ada"}, {"email", "ADA@example.org"}})), "ok");
        const QRegularExpression line("Temporary password: (\\w+)");
        return line.match(server.Mails().join("")).captured(1).toStdString();
    }

    // The server is declared before the players, who need it while they are constructed, and is
    // destroyed after them.
    ServerProcess server;
    RawPlayer ada{server, "Ada"};
    RawPlayer tablet{server};
};

TEST_F(Accounts, ASecondDeviceGetsTheWholeAccountAndTakesOverTheLink) {
    ada.Get("tutorial_completed");
    ada.Get("terms_accepted");
    ada.Get("change_email", {{"email", "new@example.org"}});
    ada.Get("add_friend", {{"friend_user_id", tablet.id}});
    ada.StartPuzzle({{"rotate_pieces", 1}, {"show_box", 0}});
    ada.Link();
    // Kept from before the log-in, because this is the user whom Ada befriended. It was the second
    // user made, hence the "2" expected among her friends.
    const int ownUser = tablet.id;

    EXPECT_EQ(LogIn(tablet, "something else"), "incorrect_password");
    ASSERT_EQ(LogIn(tablet, PASSWORD), "ok");
    const Json account = tablet.Bootstrap();
    const std::pair<const char*, const char*> expected[] = {{"username", "\"Ada\""},
                                                            {"email", "\"new@example.org\""},
                                                            {"custom_username", "true"},
                                                            {"created_password", "true"},
                                                            {"tutorial_completed", "true"},
                                                            {"terms_accepted", "true"},
                                                            {"admin", "false"},
                                                            {"pref_rotate_pieces", "true"},
                                                            {"pref_show_box", "false"},
                                                            {"num_puzzles_played", "1"},
                                                            {"friends", "\"2\""}};
    for (const auto& [key, value] : expected) EXPECT_EQ(account[key].Serialize(), value) << key;
    EXPECT_EQ(Verdict(tablet.Get("remove_friend", {{"target_user_id", ownUser}})), "ok");
    // The tablet has just removed the friend, so a second removal from Ada's device fails only if
    // both act on one account.
    EXPECT_EQ(Verdict(ada.Get("remove_friend", {{"target_user_id", ownUser}})), "user_not_a_friend");

    tablet.Link();
    // The old device is told why it loses the link, and then nothing more comes.
    EXPECT_EQ(ada.Receive(), R"({"command":"login_on_another_device"})");
    EXPECT_EQ(ada.Receive(), std::nullopt);
}

TEST_F(Accounts, TheSameDeviceReplacesItsLinkInSilence) {
    RawSocket older(server.GamePort());
    older.Write(ada.ConnectCommand());
    // Waiting for the answer makes sure that the older link is established before the same device
    // links again.
    older.ReadUntil("\n");
    ada.Link();
    EXPECT_EQ(older.ReadUntil("\n"), std::nullopt);
    EXPECT_THAT(ada.Drain(), IsEmpty());
}

TEST_F(Accounts, APasswordChangeThrowsTheOtherDevicesOut) {
    LogIn(tablet, PASSWORD);
    tablet.Link();
    EXPECT_EQ(Verdict(ada.Get("change_password", {{"cur_password", PASSWORD}, {"new_password", "12345678"}})), "ok");
    EXPECT_EQ(tablet.Receive(), R"({"command":"disconnect"})");
    // The tablet still holds the account it had logged in to, yet that no longer opens a link, and
    // a bootstrap gives it a user other than Ada.
    EXPECT_THROW(tablet.Link(), std::runtime_error);
    EXPECT_NE(tablet.Bootstrap()["userID"].Int(), ada.id);
    EXPECT_EQ(LogIn(tablet, PASSWORD), "incorrect_password");
    EXPECT_EQ(LogIn(tablet, "12345678"), "ok");
}

TEST_F(Accounts, ATemporaryPasswordWorksBesideTheOldOneUntilANewOneIsChosen) {
    const std::string temporary = ResetPassword();
    EXPECT_EQ(LogIn(tablet, PASSWORD), "ok");
    EXPECT_EQ(LogIn(tablet, temporary), "ok");
    // The temporary password serves as the current one here. Choosing a new password uses it up,
    // as the last check shows.
    EXPECT_EQ(Verdict(tablet.Get("change_password", {{"cur_password", temporary}, {"new_password", "12345678"}})),
              "ok");
    EXPECT_EQ(tablet.Bootstrap()["userID"].Int(), ada.id);
    EXPECT_EQ(LogIn(tablet, temporary), "incorrect_password");
}

TEST_F(Accounts, ATemporaryPasswordExpiresAfterAnHour) {
    const std::string temporary = ResetPassword();
    // Takes 3600 seconds off the stored expiry in place of an hour's wait, writing to the database
    // that the running server uses.
    server::Database(server.DataDirectory().toStdString() + "/interlock.db")
        .Run("UPDATE users SET temporary_password_expiry = temporary_password_expiry - 3600");
    EXPECT_EQ(LogIn(tablet, temporary), "incorrect_password");
}

TEST_F(Accounts, TenWrongGuessesOfAnyKindLockTheAddressOut) {
    const std::string code = ada.StartPuzzle()["join_code"].Utf8();
    // Five rounds of one wrong password and one wrong join code make ten guesses in a single
    // tally. After them even the right password and a valid code are refused.
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(LogIn(tablet, "wrong"), "incorrect_password");
        EXPECT_EQ(Verdict(tablet.Get("join_by_code", {{"join_code", "wrong"}})), "code_not_found");
    }
    EXPECT_EQ(LogIn(tablet, PASSWORD), "too_many_attempts");
    EXPECT_EQ(Verdict(tablet.Get("join_by_code", {{"join_code", code}})), "too_many_attempts");
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: guess) 127.0.0.1"));
}

TEST_F(Accounts, PasswordHashesAreRationedForEachAddressAndAResetForNobodyCostsNone) {
    // These 60 resets fail on the name or the address before anything is hashed. Were they
    // counted, the log-ins below would run out too early.
    for (int round = 0; round < 30; ++round) {
        EXPECT_EQ(Verdict(tablet.Get("reset_password", {{"username", "Nobody"}, {"email", "ada@example.org"}})),
                  "username_not_found");
        EXPECT_EQ(Verdict(tablet.Get("reset_password", {{"username", "Ada"}, {"email", "eve@example.org"}})),
                  "account_email_mismatch");
    }
    // Creating the password took the first.
    for (size_t hash = 1; hash < server::PASSWORD_HASHES.events; ++hash) EXPECT_EQ(LogIn(tablet, PASSWORD), "ok");
    EXPECT_EQ(LogIn(tablet, PASSWORD), "too_many_attempts");
    // Changing and creating a password draw on the same ration as logging in, whichever player at
    // the address asks.
    EXPECT_EQ(Verdict(ada.Get("change_password", {{"cur_password", PASSWORD}, {"new_password", "12345678"}})),
              "too_many_attempts");
    EXPECT_EQ(Verdict(RawPlayer(server).Get("create_password", {{"password", "12345678"}, {"email", "b@example.org"}})),
              "too_many_attempts");
    EXPECT_THAT(server.Mails(), IsEmpty());
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (too many: hash) 127.0.0.1"));
}

TEST_F(Accounts, AnAddressMakesSoManyUsersWhileItsOwnStillComeBack) {
    // Ada's and the tablet's came first.
    for (size_t made = 2; made < server::NEW_USERS.events; ++made) RawPlayer{server};
    // An unknown device id asks for a new user, which the address may no longer make. The tablet
    // is known already and the next player comes from another address, so both get through.
    EXPECT_EQ(Verdict(ada.Get("connect", {{"unique_id", "a new device"}})), "too_many_attempts");
    EXPECT_NO_THROW(tablet.Bootstrap());
    EXPECT_NO_THROW(RawPlayer(server, "", "127.0.0.2"));
    EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (new users) 127.0.0.1"));
}

TEST_F(Accounts, MailsAreRationedForEachAccountRecipientAndAddress) {
    using server::MAILS_FOR_ACCOUNT, server::MAILS_FROM_ADDRESS, server::MAILS_TO_RECIPIENT;
    const auto reset = [&] {
        return Verdict(tablet.Get("reset_password", {{"username", "Ada"}, {"email", "ada@example.org"}}));
    };
    const auto invite = [](const RawPlayer& host, int game, const std::string& address) {
        return Verdict(host.Get("invite_by_email", {{"puzzle_instance_id", game}, {"email", address}}));
    };
    const int game = ada.StartPuzzle()["id"].Int();
    for (size_t mail = 0; mail < MAILS_TO_RECIPIENT.events; ++mail) EXPECT_EQ(reset(), "ok");
    EXPECT_EQ(reset(), "too_many_attempts");
    // The tablet's account has sent nothing yet, so the refusal comes from the recipient's limit,
    // which must treat the address in other letter cases as the same one.
    EXPECT_EQ(invite(tablet, tablet.StartPuzzle()["id"].Int(), "Ada@Example.org"), "too_many_attempts");

    // The resets concern Ada's account as much as her invitations do.
    for (size_t mail = MAILS_TO_RECIPIENT.events; mail < MAILS_FOR_ACCOUNT.events; ++mail) {
        // A fresh recipient for each mail leaves the account's limit as the one that is reached.
        EXPECT_EQ(invite(ada, game, "friend" + std::to_string(mail) + "@example.org"), "ok");
    }
    EXPECT_EQ(invite(ada, game, "one.more@example.org"), "too_many_attempts");

    // A third account sends what the address has left. That remainder must not exceed what one
    // account may send, or the wrong limit would stop the loop.
    const RawPlayer cal(server);
    const int calsGame = cal.StartPuzzle()["id"].Int();
    for (size_t mail = MAILS_FOR_ACCOUNT.events; mail < MAILS_FROM_ADDRESS.events; ++mail) {
        EXPECT_EQ(invite(cal, calsGame, "guest" + std::to_string(mail) + "@example.org"), "ok");
    }
    EXPECT_EQ(invite(cal, calsGame, "one.more@example.org"), "too_many_attempts");
    // Refused requests must not have sent a mail, so the total is exactly the address's limit.
    EXPECT_EQ(server.Mails().size(), MAILS_FROM_ADDRESS.events);
    for (const char* limit : {"mail to", "mail account", "mail from"}) {
        EXPECT_THAT(server.Output().toStdString(),
                    HasSubstr("Refused (too many: " + std::string(limit) + ") 127.0.0.1"));
    }
}

TEST(Throttle, ForgetsOldGuessesAndLiftsALockoutAfterFiveMinutes) {
    using server::WRONG_GUESSES;
    server::Throttle throttle;
    // Nine guesses at 0 have lapsed by 120, so the tenth locks nothing. It still counts at 200,
    // where nine more bring the tally to ten and lock the key until 200 + 300 = 500: shut at 499,
    // open at 500.
    for (int guess = 0; guess < 9; ++guess) throttle.Record({WRONG_GUESSES, "a"}, 0);
    throttle.Record({WRONG_GUESSES, "a"}, 120);
    EXPECT_FALSE(throttle.IsLockedOut({WRONG_GUESSES, "a"}, 120));
    for (int guess = 0; guess < 9; ++guess) throttle.Record({WRONG_GUESSES, "a"}, 200);
    throttle.Record({WRONG_GUESSES, "b"}, 499);
    EXPECT_TRUE(throttle.IsLockedOut({WRONG_GUESSES, "a"}, 499));
    EXPECT_FALSE(throttle.IsLockedOut({WRONG_GUESSES, "b"}, 499));
    EXPECT_FALSE(throttle.IsLockedOut({WRONG_GUESSES, "a"}, 500));
}

TEST(Throttle, AdmitsAnEventForAllItsKeysOrForNone) {
    constexpr server::Limit often{.name = "often", .events = 3, .window = 10, .lockout = 10};
    constexpr server::Limit rarely{.name = "rarely", .events = 2, .window = 10, .lockout = 10};
    server::Throttle throttle;
    EXPECT_TRUE(throttle.Admit({{often, "a"}, {rarely, "x"}}, 0));
    // The second event reaches the limit of 2 for "x" and locks it until 1 + 10 = 11.
    EXPECT_TRUE(throttle.Admit({{often, "a"}, {rarely, "x"}}, 1));
    // The rare key is locked out, so the often one counts nothing.
    EXPECT_FALSE(throttle.Admit({{often, "a"}, {rarely, "x"}}, 2));
    // This is the third event counted for "a", after those at 0 and 1. Had the refused one at 2
    // counted, it would be the fourth and fail. It locks "a" until 13, when the last check finds
    // both keys open.
    EXPECT_TRUE(throttle.Admit({{often, "a"}, {rarely, "y"}}, 3));
    EXPECT_FALSE(throttle.Admit({{often, "a"}}, 4));
    // The same key under another limit is another key.
    EXPECT_TRUE(throttle.Admit({{rarely, "a"}}, 4));
    EXPECT_TRUE(throttle.Admit({{often, "a"}, {rarely, "x"}}, 13));
}

TEST(Throttle, WeighsEachEventAndRefusesOneThatWouldPassTheLimit) {
    constexpr server::Limit bytes{.name = "bytes", .events = 100, .window = 10, .lockout = 10};
    server::Throttle throttle;
    EXPECT_TRUE(throttle.Admit({{bytes, "a", 60}}, 0));
    // 60 + 60 would pass 100. The refused event adds nothing, so 40 more still fit at 2.
    EXPECT_FALSE(throttle.Admit({{bytes, "a", 60}}, 1));
    // Reaching the limit locks the key out.
    EXPECT_TRUE(throttle.Admit({{bytes, "a", 40}}, 2));
    // At 11 the 60 from time 0 are out of the window, so it is the lockout from 2 to 12 that
    // refuses even a weight of 1.
    EXPECT_FALSE(throttle.Admit({{bytes, "a", 1}}, 11));
    EXPECT_TRUE(throttle.Admit({{bytes, "a", 100}}, 12));
    // A weight above the limit is refused even for a key without any history.
    EXPECT_FALSE(throttle.Admit({{bytes, "b", 101}}, 12));
}

// A machine that picks a new IPv6 address for each request gains nothing by it, and IPv4 clients stay apart.
TEST(Origin, CountsAnIPv6NetworkOnceAndEachIPv4AddressOnItsOwn) {
    // An IPv6 address is cut to its first four groups, one mapped from IPv4 counts as that IPv4
    // address, and text that is no address comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.2", "127.0.0.2"},
        {"::ffff:127.0.0.2", "127.0.0.2"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& [address, origin] : cases) EXPECT_EQ(server::Origin(std::string(address)), origin) << address;
}

TEST(RefusalLog, TellsOfEachAddressAndKindOnceAMinuteWithHowManySince) {
    using namespace std::chrono_literals;
    std::ostringstream written;
    // The log writes to standard error, so its buffer is swapped for this one. It has to be put
    // back before `written` is destroyed, or the stream would be left with a dangling buffer.
    auto* const standardError = std::cerr.rdbuf(written.rdbuf());
    server::RefusalLog log;
    const server::RefusalLog::Clock::time_point start{};
    // The refusal at second 0 is written at once and the 59 at seconds 1 to 59 are just counted.
    // The one at 60 writes the next line and reports them.
    for (int second = 0; second < 60; ++second) log.Refused("head", "127.0.0.2", start + 1h + second * 1s);
    log.Refused("head", "127.0.0.3", start + 1h);
    log.Refused("throttle", "127.0.0.2", start + 1h);
    log.Refused("head", "127.0.0.2", start + 1h + 60s);
    std::cerr.rdbuf(standardError);
    EXPECT_EQ(written.str(),
              "Refused (head) 127.0.0.2\nRefused (head) 127.0.0.3\nRefused (throttle) 127.0.0.2\n"
              "Refused (head) 127.0.0.2, and 59 times since the last line\n");
}

TEST(RefusalLog, SaysHowManyMoreWhenTooManyAddressesAreRefusedAtOnce) {
    std::ostringstream written;
    auto* const standardError = std::cerr.rdbuf(written.rdbuf());
    server::RefusalLog log;
    const auto now = server::RefusalLog::Clock::time_point{} + std::chrono::hours(1);
    for (size_t address = 0; address < server::RefusalLog::MOST_ADDRESSES + 10; ++address) {
        log.Refused("links", std::to_string(address), now);
    }
    std::cerr.rdbuf(standardError);
    const std::string lines = written.str();
    // The addresses up to the limit get a line each. Of the ten beyond it, the first writes the
    // shared line with a count of 1 and the other nine add none.
    EXPECT_EQ(std::ranges::count(lines, '\n'), server::RefusalLog::MOST_ADDRESSES + 1);
    EXPECT_NE(lines.find("Refused (links) 1 times more, from more addresses than are told apart"), lines.npos);
}

TEST_F(Accounts, NoSecretIsStoredOrLogged) {
    ada.Link();
    ada.Get("puzzle_complete", {{"id", ada.clientID}, {"comment", "Lovely"}});
    std::string everything = server.Output().toStdString();
    for (QDirIterator files(server.DataDirectory(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        everything += server::LoadFile(files.next().toStdString()).value();
    }
    // These must be found, which proves that the database and its contents were really read.
    // Without that, the search for secrets would also succeed on empty text.
    for (const char* kept : {"$argon2id$v=19$m=19456,t=2", "Lovely"}) EXPECT_NE(everything.find(kept), everything.npos);
    for (const std::string& secret : {ada.clientID, ada.accountID, std::string(PASSWORD)}) {
        EXPECT_EQ(everything.find(secret), everything.npos) << secret;
    }
}

}  // namespace
