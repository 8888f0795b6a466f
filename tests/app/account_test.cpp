/*
 * Plays the account pages as a player would, against a server process started for each test that
 * needs one, and checks both what the dialogs and fields say and what is stored. The helpers type
 * into named fields, then submit or wait for the next page. A RawPlayer speaks to the same server
 * without the app, to hold a name, use up a ration or confirm a new password. Steps build on one
 * another: a form keeps what was typed, and a dialog is answered before the test goes on.
 */
#include <gmock/gmock.h>

#include <QRegularExpression>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "engine/core/files.h"
#include "engine/core/localization.h"
#include "net/network.h"
#include "pages/account_rules.h"
#include "support/raw_player.h"

namespace {

using Page = Main::Page;

// Types just the named fields, in the order given, so that a second call on the same page builds
// on the first: after a wrong email, {"email", ...} alone sends the username typed before.
void Submit(AppHarness& app, std::initializer_list<std::pair<const char*, QString>> fields) {
    for (const auto& [name, text] : fields) app.Type(name, text);
    app.Click("submit");
}

void Open(AppHarness& app, const char* button, Page page) {
    app.Click(button);
    app.WaitForPage(page);
}

// Return commits the field by itself, as the settings have no submit step for a name or an
// address.
void Edit(AppHarness& app, const char* field, const QString& text) {
    app.Type(field, text);
    app.Press(Qt::Key_Return);
}

// Being online comes first, since the tests go on to read the user's name and to send changes to
// the service.
void OpenSettings(AppHarness& app) {
    app.WaitUntilOnline();
    app.OpenFromMenu("Settings");
}

}  // namespace

TEST(EmailAddresses, AreCheckedInTheirAsciiForm) {
    // The host with an umlaut passes because it has an ASCII form (xn--...). A quoted local part
    // may hold a space and a second @.
    for (const char* valid :
         {"a@b.de", "First.Last+tag@mail.example.org", "a@[10.0.0.1]", "a@bücher.example", "\"a b@c\"@example.org"}) {
        EXPECT_TRUE(IsValidEmail(valid)) << valid;
    }
    // The trailing line break is a case of its own: a pattern that ends in $ also matches just
    // before a final "\n".
    for (const char* invalid :
         {"", " ", "a", "a@", "a..b@example.org", ".a@example.org", "a.@example.org", "a@example.o", "a@-example.org",
          "a@example..org", "a@example.org\n", "a@example.org b"}) {
        EXPECT_FALSE(IsValidEmail(invalid)) << invalid;
    }
    // A label in a host name may have 63 characters at most, so 64 is the first length to be
    // refused.
    EXPECT_FALSE(IsValidEmail("a@" + QString(64, 'b') + ".org"));
}

TEST(Account, NameAndAddressAreCheckedAndStored) {
    ServerProcess server;
    const RawPlayer other(server, "Taken");
    AppHarness app({.serviceUrl = server.Url()});
    OpenSettings(app);
    // Kept before any edit, as this is the name that each refused one has to bring back.
    const QString firstName = Main::instance->username;

    // The first name has 21 digits, one above the limit. U+202E is a format character and U+2065
    // is unassigned, so HasHiddenCharacter() is true for both; "Taken" with U+2065 would look just
    // like the other player's name, and is refused for the hidden character. The email goes back
    // to empty because none was stored yet.
    const struct {
        const char *field, *typed;
        QString message, restored;
    } refused[] = {
        {"username", "123456789012345678901", Tr("Messages/username_max_length", {{"max_length", 20}}), firstName},
        {"username", "Taken", Tr("Messages/username_taken"), firstName},
        {"username", "Ada\u202E", Tr("Messages/username_invisible_characters"), firstName},
        {"username", "Taken\u2065", Tr("Messages/username_invisible_characters"), firstName},
        {"email", "nonsense", Tr("Messages/enter_valid_email"), ""}};
    for (const auto& [field, typed, message, restored] : refused) {
        Edit(app, field, typed);
        EXPECT_EQ(app.AnswerDialog(), message);
        EXPECT_EQ(app.Text(field), restored);
    }

    // Twenty characters, as the service counts them, of which sixteen take two UTF-16 units each.
    const QString pieces = "Ada " + QString::fromUtf8("\U0001F9E9").repeated(16);
    // "Ada " and sixteen emoji make 4 + 16 = 20 characters, just within the limit, while QString's
    // own size() is 4 + 32 = 36 and would be refused.
    Edit(app, "username", pieces);
    app.WaitUntil([&] { return Main::instance->username == pieces; });

    // Leaving a field counts as Return does, even when that leaves the page.
    app.Type("username", "  Ada   L  ");
    // Moving on to this field commits the name, and the click on "back" commits the address.
    app.Type("email", "ada@example.org");
    app.Click("back");
    // The outer spaces are gone and the inner three have become one. Waiting for both values makes
    // the order in which they are stored irrelevant.
    app.WaitUntil([&] { return Main::instance->username == "Ada L" && !Main::instance->email.isEmpty(); });
    app.Settle();
    app.Click("menu");
    app.Settle();
    EXPECT_EQ(app.Text("menuUsername"), "Ada L");
    EXPECT_EQ(app.Text("menuEmail"), "ada@example.org");
}

// The first device makes the account, the second takes it over with the password from a mail, and
// the first must then learn of it. A puzzle started in between shows that the second device gets
// the same user and not a new one.
TEST(Account, MovesToASecondDeviceThroughAResetPassword) {
    ServerProcess server;
    OtherApp firstDevice({.serviceUrl = server.Url()});
    const QString firstClientID = firstDevice.Do([](AppHarness& app) {
        OpenSettings(app);
        Edit(app, "username", "Ada");
        Open(app, "createPassword", Page::CreateAccount);
        // The text has seven characters, as it says, and is refused beneath the field without a
        // dialog.
        Submit(app, {{"password", "7 chars"}});
        app.WaitFor("passwordError");
        Submit(app, {{"password", "first secret"}, {"confirmation", "first secret"}, {"email", "ada@example.org"}});
        app.AnswerDialog();
        app.WaitFor("settingsPage/changePassword");
        return Network::GetClientID();
    });
    RawPlayer ada(server);
    // With the first device's ID the raw player acts as the same user, so the puzzle it starts
    // belongs to Ada.
    ada.clientID = firstClientID.toStdString();
    const int instanceID = ada.StartPuzzle()["id"].Int();

    AppHarness app({.serviceUrl = server.Url()});
    OpenSettings(app);
    Open(app, "logIn", Page::LogIn);
    Submit(app, {{"username", "Nobody"}, {"password", "wrong secret"}});
    app.WaitFor("usernameError");
    Submit(app, {{"username", "Ada"}});
    app.WaitFor("passwordError");
    app.Screenshot("log_in");

    Open(app, "forgotPassword", Page::ResetPassword);
    Submit(app, {{"username", "Ada"}, {"email", "eve@example.org"}});
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/account_email_mismatch"));
    Submit(app, {{"email", "ada@example.org"}});
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/password_reset"));
    // value(0) gives an empty string when no mail was sent, so temporary is then empty and the
    // log-in below fails instead of the test crashing here.
    const QString temporary = QRegularExpression("password: (\\w+)").match(server.Mails().value(0)).captured(1);

    Submit(app, {{"username", "Ada"}, {"password", temporary}});
    app.WaitForPage(Page::MyPuzzles);
    EXPECT_TRUE(Main::instance->GetInstanceInfo(instanceID));
    app.Advance(Network::PAUSE_BEFORE_RETRY);
    // Nobody has touched the first device since it made the account, so this dialog is not the
    // answer to a click there.
    EXPECT_EQ(firstDevice.Do([](AppHarness& app) { return app.AnswerDialog(); }), Tr("Messages/another_device"));

    OpenSettings(app);
    Open(app, "changePassword", Page::ChangePassword);
    Submit(app, {{"current", "wrong secret"}, {"password", "second secret"}, {"confirmation", "second secret"}});
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/password_incorrect"));
    // The new password and its confirmation are still in the form from the refused attempt.
    Submit(app, {{"current", temporary}});
    EXPECT_EQ(app.AnswerDialog(), Tr("Messages/password_changed"));
    // A fresh player asks the service itself, so the result owes nothing to what the app
    // remembers.
    EXPECT_EQ(Verdict(RawPlayer(server).Get("log_in", {{"username", "Ada"}, {"password", "second secret"}})), "ok");

    const QString log = ReadFile(DataPath("Player.log")).bytes;
    // Shows that the log holds requests at all; an empty one would pass every check below.
    EXPECT_TRUE(log.contains("account_id"));
    // The passwords typed above all contain "secret", so one search covers them. An empty string
    // is found in any text, so a missing temporary password or ID fails here too.
    for (const QString& secret : {QString("secret"), temporary, Network::GetClientID(), Network::GetAccountID()}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

// The service rations guesses, password hashes and mails; each form that meets its refusal says so.
TEST(Account, EachFormSaysWhenTheServiceWantsItToWait) {
    ServerProcess server;
    const RawPlayer ada(server, "Ada");
    ada.Get("create_password", {{"password", "first secret"}, {"email", "ada@example.org"}});
    // Enough wrong passwords to lock out the address that the app shares, and enough mails to Ada.
    for (int guess = 0; guess < 10; ++guess) ada.Get("log_in", {{"username", "Ada"}, {"password", "wrong"}});
    for (int mail = 0; mail < 5; ++mail) ada.Get("reset_password", {{"username", "Ada"}, {"email", "ada@example.org"}});
    const QString refusal = Tr("Messages/too_many_attempts");

    AppHarness app({.serviceUrl = server.Url()});
    OpenSettings(app);
    Open(app, "logIn", Page::LogIn);
    // The password is the right one, so the refusal can come only from the guesses made before.
    Submit(app, {{"username", "Ada"}, {"password", "first secret"}});
    EXPECT_EQ(app.AnswerDialog(), refusal);
    Open(app, "forgotPassword", Page::ResetPassword);
    Submit(app, {{"username", "Ada"}, {"email", "ada@example.org"}});
    EXPECT_EQ(app.AnswerDialog(), refusal);

    // The reset page was opened from the log-in page and that one from the settings, so going back
    // passes them in this order.
    for (const Page below : {Page::LogIn, Page::Settings}) {
        app.Click("back");
        app.WaitForPage(below);
    }
    app.Click("back");
    app.Settle();
    StartFromLibrary(app);
    app.Click("puzzleControls/friends");
    app.WaitForPage(Page::Friends);
    app.Type("friendsPage/email", "ada@example.org");
    app.Click("friendsPage/emailButton");
    EXPECT_EQ(app.AnswerDialog(), refusal);
    // Still the five from the setup: neither the reset form nor the friends page got another mail
    // sent.
    EXPECT_EQ(server.Mails().size(), 5);
}

TEST(Account, AFieldsErrorShowsRightBeneathItWithoutMovingTheFieldsBelow) {
    ServerProcess server;
    // Positions are compared in the scene, as the items may have different parents and y() is
    // relative to the parent.
    const auto top = [](QQuickItem* item) { return item->mapToScene({0, 0}).y(); };
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    for (const QSize size : {QSize(1280, 720), QSize(540, 1170)}) {
        SCOPED_TRACE(size.width());
        AppHarness app({.serviceUrl = server.Url(), .size = size});
        OpenSettings(app);
        // An empty log-in form fails at the username, and a short password fails at the password.
        // For each form, below lists what must stay where it is when the error appears.
        const struct {
            const char* button;
            Page page;
            std::initializer_list<std::pair<const char*, QString>> typed;
            const char *field, *next;
            std::vector<const char*> below;
        } forms[] = {{"logIn", Page::LogIn, {}, "username", "password", {"password", "forgotPassword", "submit"}},
                     {"createPassword",
                      Page::CreateAccount,
                      {{"password", "short"}},
                      "password",
                      "confirmation",
                      {"confirmation", "email", "submit"}}};
        for (const auto& [button, page, typed, field, next, below] : forms) {
            Open(app, button, page);
            // A page still sliding in would give positions that change for a reason other than the
            // error.
            app.Settle();
            std::vector<double> before;
            for (const char* name : below) before.push_back(top(app.Find(name)));
            Submit(app, typed);
            app.Settle();
            QQuickItem* error = app.Find(QString(field) + "Error");
            std::vector<double> after;
            for (const char* name : below) after.push_back(top(app.Find(name)));
            EXPECT_EQ(after, before) << button;
            // y grows downwards, so the error's top must be at or past the field's bottom edge.
            EXPECT_GE(top(error), sceneRect(app.Find(field)).bottom()) << button;
            // The next field, with its label.
            EXPECT_FALSE(sceneRect(error).intersects(sceneRect(app.Find(next)->parentItem()))) << button;
            app.Click(QString(page == Page::LogIn ? "logInPage" : "createAccountPage") + "/back");
            app.WaitForPage(Page::Settings);
        }
    }
}
