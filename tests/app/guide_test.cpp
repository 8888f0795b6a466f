// The intro that a new user gets, the tour of the board, and the home and help pages.
#include <gmock/gmock.h>

#include <QDesktopServices>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "app/settings.h"
#include "engine/core/preferences.h"
#include "engine/platform/device.h"
#include "engine/platform/http.h"
#include "pages/intro.h"
#include "pages/tutorial.h"
#include "support/raw_player.h"
#include "support/server_process.h"
#include "ui/side_menu.h"

using testing::HasSubstr;

namespace {

using Page = Main::Page;
using Step = Tutorial::Step;

// The text is compared in the current language, so a change of language has to come before the
// call.
void WaitForIntroText(AppHarness& app, const char* term) {
    app.WaitUntil([&] { return app.Shows("introText") && app.Text("introText") == Tr(term); }, term);
    app.Settle();
}

// Goes through the whole intro from its name step: the first press submits the name, the second
// leaves the step about starting a puzzle, the third the one about the menu. The server has to
// accept the name, or the wait for the second step fails.
void ChooseName(AppHarness& app, const QString& name) {
    app.Type("introUsername", name);
    app.Click("introButton");
    WaitForIntroText(app, "Intro/intro_start_puzzle");
    app.Click("introButton");
    app.Settle();
    app.Click("introButton");
    app.Settle();
}

// Takes the place of the desktop's mail program.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its name, so Open has to be a slot of a class with Q_OBJECT. The
    // list belongs to the caller and must outlive the catcher.
    explicit UrlCatcher(QStringList& opened) : opened(opened) {
        QDesktopServices::setUrlHandler("mailto", this, "Open");
    }
    // Qt must not go on handing mail links to an object that is gone.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("mailto"); }

public slots:
    void Open(const QUrl& url) { opened.append(url.toString()); }

private:
    QStringList& opened;
};

// Read anew at each call, as the step changes with the presses.
Step TourStep() { return Main::instance->tutorial->curStep; }

// From the step that shows to the end of the tour, with a screenshot of each step when a name is given.
void TakeTour(AppHarness& app, const QString& screenshots = {}) {
    // However many lines a step's text takes, its button is where the last one was.
    std::optional<QPoint> button;
    // Starts from the step the tour is at, so a caller may have gone through some steps already.
    // The counter relies on the steps having consecutive values up to CONCLUSION, and the check
    // within catches a press that skips a step or does nothing.
    for (int step = static_cast<int>(TourStep()); step <= static_cast<int>(Step::CONCLUSION); ++step) {
        EXPECT_EQ(static_cast<int>(TourStep()), step);
        if (!screenshots.isEmpty()) app.Screenshot(screenshots + QString::number(step));
        if (step < static_cast<int>(Step::CONCLUSION)) {
            // The first step seen has nothing to be compared with. The last is left out because it
            // is closed with another button.
            if (button) EXPECT_EQ(app.PointOn("tutorialNext"), *button) << "step " << step;
            button = app.PointOn("tutorialNext");
        }
        app.Click(step == static_cast<int>(Step::CONCLUSION) ? "tutorialClose" : "tutorialNext");
        app.Settle();
    }
}

}  // namespace

TEST(Guide, AFirstStartGoesFromTheNameThroughTheTourAndNeitherComesAgain) {
    ServerProcess server;
    const QTemporaryDir data;
    // Both runs of the app use these options. The shared data directory lets the second find what
    // the first has stored, and newcomer keeps the harness from dismissing the intro and marking
    // the tour as done.
    const AppHarness::Options options{.serviceUrl = server.Url(), .dataDirectory = data.path(), .newcomer = true};
    {
        AppHarness app(options);
        app.WaitUntilOnline();
        WaitForIntroText(app, "Intro/intro_name");
        app.Screenshot("intro_name");
        // The name field is still empty here, so the press must bring a dialog and leave the user
        // without a chosen name.
        app.Click("introButton");
        EXPECT_EQ(app.AnswerDialog(), Tr("Messages/enter_username"));
        EXPECT_FALSE(Main::instance->custom_username);

        app.Type("introUsername", "Ada");
        app.Click("introButton");
        WaitForIntroText(app, "Intro/intro_start_puzzle");
        EXPECT_EQ(Main::instance->username, "Ada");
        EXPECT_TRUE(Main::instance->custom_username);
        app.Screenshot("intro_start_puzzle");
        app.Click("introButton");
        WaitForIntroText(app, "Intro/intro_menu");
        app.Screenshot("intro_menu");
        app.Click("introButton");
        app.Settle();
        EXPECT_FALSE(Intro::IsActive());
        // The name is looked up in the settings as well, to see that it has reached the rest of
        // the app and not just the intro.
        app.OpenFromMenu("Settings");
        EXPECT_EQ(app.Text("settingsPage/username"), "Ada");
        app.Click("settingsPage/back");
        app.Settle();

        StartFromLibrary(app);
        EXPECT_EQ(app.Text("tutorialText"), Tr("Tutorial/tutorial_move_desktop"));
        PlacePieces(app, 1);
        // The tour is taken with one piece already placed.
        TakeTour(app, "tutorial_");
        EXPECT_FALSE(app.Shows("tutorial"));
        EXPECT_TRUE(Main::instance->tutorial_completed);
        LeavePuzzle(app);
        // The service learns of the tour in a request of its own, which must arrive before the app closes.
        app.WaitUntil([] { return TransfersUnderway() == 0; }, "the reports to the service");
    }
    // The first app has been destroyed by now. The second gives its findings back as one text, in
    // which the flags read 0 or 1. Whether the intro shows is noted before the puzzle is started,
    // while the app is still where a start leaves it.
    const QString seen = OtherApp(options).Do([](AppHarness& app) {
        app.WaitUntilOnline();
        app.Settle();
        const bool intro = app.Shows("intro");
        StartFromLibrary(app);
        return QString("intro %1, tour %2, name %3")
            .arg(intro)
            .arg(app.Shows("tutorial"))
            .arg(Main::instance->usernameText.Text());
    });
    EXPECT_EQ(seen, "intro 0, tour 0, name Ada");
}

TEST(Guide, LeavingMidwayHidesTheTourAndTheNextPuzzleStartsItAgain) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url(), .newcomer = true});
    app.WaitUntilOnline();
    ChooseName(app, "Ada");

    // The tour is left after two presses, from a step beyond the one about zooming. The next
    // puzzle must begin it at MOVE again instead of resuming there.
    StartFromLibrary(app, {.rotate = true});
    app.Click("tutorialNext");
    app.Settle();
    EXPECT_EQ(app.Text("tutorialText"), Tr("Tutorial/tutorial_zoom_desktop"));
    app.Click("tutorialNext");
    LeavePuzzle(app);
    EXPECT_FALSE(app.Shows("tutorial"));

    // Upright and in German some steps take a line more than others.
    Localization::SetLanguage("de");
    app.Resize({540, 1170});
    StartFromLibrary(app);
    EXPECT_EQ(TourStep(), Step::MOVE);
    TakeTour(app, "tutorial_de_upright_");
    // The language outlasts this app, and the texts that other tests expect are looked up in it,
    // so it is set back.
    Localization::SetLanguage("en");
    app.Resize({1280, 720});
    LeavePuzzle(app);
    StartFromLibrary(app);
    // This time the tour had been taken to its end, so a further puzzle starts without it.
    EXPECT_FALSE(app.Shows("tutorial"));
}

// A player who comes into an open puzzle is explained, until the user has closed that explanation once.
TEST(Guide, OthersJoiningAnOpenPuzzleAreExplainedUntilTheExplanationIsClosed) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url(), .newcomer = true});
    app.WaitUntilOnline();
    ChooseName(app, "Ada");
    // With the tour out of the way, a "tutorial" that shows can only be the explanation of open
    // puzzles.
    Main::instance->TutorialCompleted();

    // Brings a guest into the current puzzle and tells whether the explanation shows. The guest
    // first asks to join by a request, then links and enters the game. It is gone when the call
    // returns, so each call takes the puzzle from one member to two; the result is read while the
    // guest is still there.
    const auto joinedBySomeone = [&](const std::string& name) {
        const int instanceID = Main::instance->puzzleInstance->id;
        RawPlayer guest(server, name);
        EXPECT_EQ(Verdict(guest.Get("join_open_puzzle", {{"puzzle_instance_id", instanceID}})), "ok");
        guest.Link();
        guest.JoinGame(instanceID);
        WaitForMembers(app, 2);
        app.Settle();
        return app.Shows("tutorial");
    };

    StartFromLibrary(app, {.open = true});
    // An open puzzle alone is no reason to explain: the user is still the only member.
    EXPECT_FALSE(app.Shows("tutorial"));
    PlacePieces(app, 1);
    EXPECT_TRUE(joinedBySomeone("Bo"));
    EXPECT_EQ(app.Text("tutorialText"), Tr("Tutorial/tutorial_open_puzzle"));
    app.Screenshot("tutorial_open_puzzle");
    // The banner that tells of the newcomer keeps clear of the tip about them, and the open chat hides neither.
    const auto sceneRect = [&](const char* path) {
        // Tip, banner and chat may have different parents, so their rectangles are compared in the
        // coordinates of the scene.
        const QQuickItem* item = app.Find(path);
        return item->mapRectToScene(item->boundingRect());
    };
    // Each size is tried first with the chat closed and then with it open. An upright, a large and
    // a small landscape window are covered.
    for (const bool chatOpen : {false, true}) {
        if (chatOpen) Main::instance->OnClick_Chat();
        for (const QSize size : {QSize(540, 1170), QSize(1920, 1080), QSize(1280, 720)}) {
            SCOPED_TRACE(testing::Message() << size.width() << (chatOpen ? " chat" : ""));
            app.Resize(size);
            app.Screenshot(QString("tutorial_open_puzzle_banner_%1%2").arg(size.width()).arg(chatOpen ? "_chat" : ""));
            const QRectF tip = sceneRect("tutorial");
            EXPECT_FALSE(sceneRect("banner").intersects(tip));
            // The whole tip has to lie within the window; keeping clear of the banner would not
            // show that.
            EXPECT_TRUE(QRectF(QPointF(), size).contains(tip));
            if (chatOpen) {
                EXPECT_FALSE(sceneRect("chatPanel").intersects(tip));
                EXPECT_FALSE(sceneRect("chatPanel").intersects(sceneRect("banner")));
            }
        }
    }
    Main::instance->OnClick_Chat();
    LeavePuzzle(app);
    // Leaving the puzzle hides the explanation but does not count as closing it, so it must come
    // back for the next guest.
    EXPECT_FALSE(Preferences::HasKey(Tutorial::OPEN_PUZZLE_DONE_KEY));

    ContinueFromMyPuzzles(app);
    EXPECT_FALSE(app.Shows("tutorial"));
    EXPECT_TRUE(joinedBySomeone("Cy"));
    app.Click("tutorialClose");
    app.Settle();
    EXPECT_FALSE(app.Shows("tutorial"));
    // Only now, after the press on the close button, is the explanation noted as done.
    EXPECT_EQ(Preferences::GetInt(Tutorial::OPEN_PUZZLE_DONE_KEY), 1);
    LeavePuzzle(app);

    ContinueFromMyPuzzles(app);
    // The third guest joins just as the others did, and nothing is explained any more.
    EXPECT_FALSE(joinedBySomeone("Di"));
}

namespace {

// Starts each test at the name step of the intro. The bootstrap says that the user has not chosen
// a name yet, while the account already goes by "Ada"; that is the name the tests expect back
// after certain refusals.
class IntroName : public ScriptedApp {
protected:
    static constexpr const char* CHANGE = "script/change_username.php";

    void SetUp() override {
        Boot({{"custom_username", false}});
        WaitForIntroText(app, "Intro/intro_name");
    }

    // Until the app has taken in the answer to a new bootstrap, so that the next answer cannot reach this one.
    void Reconnect() {
        // The time of the last bootstrap is noted before the new one is asked for, as its change
        // is the sign that the answer has been taken in.
        const double before = Main::instance->prevConnectTime;
        Main::instance->Connect();
        app.WaitUntil([&] { return Main::instance->prevConnectTime != before; }, "the bootstrap");
        app.WaitUntilOnline();
    }

    // Waits out the pause that keeps a second press from counting twice.
    void Submit(const QString& name) {
        // The extra tenth of a second puts the press clearly past the end of the pause.
        app.Advance(Intro::RESUBMIT_PERIOD + 0.1);
        app.Type("introUsername", name);
        app.Click("introButton");
    }
};

}  // namespace

TEST_F(IntroName, ARefusedNameIsExplainedAndTheIntroWaitsForAnother) {
    // Each reply is paired with the dialog it must raise and the name left in the field. The two
    // refusals that have a message of their own put "Ada" back, while any other failure keeps
    // "Bob" to be sent again. A success given as the boolean true counts as a failure with an
    // empty message, because the string "true" is expected.
    const struct {
        ScriptedService::Reply reply;
        QString message;
        QString inputAfter;
    } cases[] = {
        {{R"({"success":"false","message":"username_taken"})"}, Tr("Messages/username_taken"), "Ada"},
        {{R"({"success":"false","message":"invalid_username"})"}, Tr("Messages/username_invisible_characters"), "Ada"},
        {{R"({"success":"false","message":"rude"})"}, Tr("Messages/error") + " 'rude'", "Bob"},
        {{R"({"success":true})"}, Tr("Messages/error") + " ''", "Bob"},
        {{"", 500}, Tr("Messages/cant_connect_please_check"), "Bob"},
        {{"<html>"}, Tr("Messages/unknown_error") + " <html>", "Bob"},
    };
    for (const auto& [reply, message, inputAfter] : cases) {
        // The answer has to be in place before the name is submitted. Each case ends at the name
        // step again, from which the next one starts.
        service.Answer(CHANGE, reply);
        Submit("Bob");
        EXPECT_EQ(app.AnswerDialog(), message) << reply.body.toStdString();
        EXPECT_EQ(app.Text("introUsername"), inputAfter) << reply.body.toStdString();
        EXPECT_EQ(app.Text("introText"), Tr("Intro/intro_name"));
    }
    // After all six failures the old name still holds, and it still does not count as chosen.
    EXPECT_EQ(Main::instance->username, "Ada");
    EXPECT_FALSE(Main::instance->custom_username);
}

// A player at a keyboard needs no pointer: the focus stays in the intro and in its dialogs, and comes back to the name.
TEST_F(IntroName, TakesTheKeyboardFromTheNameToTheLastStep) {
    const QQuickItem* field = app.Find("introUsername");
    // The name of the item that has the focus, or an empty text when there is none.
    const auto focused = [&] {
        const QQuickItem* item = app.GetWindow().activeFocusItem();
        return item ? item->objectName() : QString();
    };
    // Types without app.Type(), which would click on the field and so give it the focus that is
    // being tested. The keys and the text go to whatever has the focus; the old name is selected
    // and erased first, and Return submits.
    const auto typeName = [&](const QString& name) {
        app.Press(Qt::Key_A, Qt::ControlModifier);
        app.Press(Qt::Key_Backspace);
        QInputMethodEvent typed;
        typed.setCommitString(name);
        QCoreApplication::sendEvent(app.GetWindow().focusObject(), &typed);
        app.Press(Qt::Key_Return);
    };
    // The field has the focus from the start, before any click.
    EXPECT_TRUE(field->hasActiveFocus());
    typeName("");
    // Waits for the focus too, not just for the dialog: a Return pressed earlier could go
    // elsewhere.
    app.WaitUntil([&] { return app.Shows("dialogLeft") && focused() == "dialogLeft"; }, "the dialog's focus");
    EXPECT_EQ(app.Text("dialogText"), Tr("Messages/enter_username"));
    app.Press(Qt::Key_Return);
    app.Settle();
    EXPECT_FALSE(Requestor::IsActive());
    EXPECT_TRUE(field->hasActiveFocus());

    service.Answer(CHANGE, {R"({"success":"false","message":"username_taken"})"});
    typeName("Bob");
    app.WaitUntil([&] { return app.Shows("dialogLeft") && focused() == "dialogLeft"; }, "the refusal");
    // The first dialog was answered with Return and this one with Escape; both must give the focus
    // back to the field.
    app.Press(Qt::Key_Escape);
    app.Settle();
    EXPECT_TRUE(field->hasActiveFocus()) << "Back to the refused name";

    service.Answer(CHANGE, {R"({"success":"true"})"});
    // The refused name was a submission, so its pause has to run out before the next Return
    // counts.
    app.Advance(Intro::RESUBMIT_PERIOD + 0.1);
    typeName("Bob");
    WaitForIntroText(app, "Intro/intro_start_puzzle");
    // Tab has nowhere else to go, so the focus is on the same button after each of the three
    // presses.
    for (int tab = 0; tab < 3; ++tab) {
        app.Press(Qt::Key_Tab);
        EXPECT_EQ(focused(), "introButton") << "The menu beneath stays out of reach";
    }
    app.Press(Qt::Key_Space);
    WaitForIntroText(app, "Intro/intro_menu");
    // The step is about the menu, but the key that led here must not have opened the menu itself.
    // The same is checked after the last press.
    EXPECT_FALSE(Main::instance->menu->open);
    app.Press(Qt::Key_Return);
    app.Settle();
    EXPECT_FALSE(Intro::IsActive());
    EXPECT_FALSE(Main::instance->menu->open);
}

TEST_F(IntroName, ANameThatCouldPassForAnotherIsRefusedBeforeItIsSent) {
    // These hold, in turn, a right-to-left override, a zero-width space, a zero-width no-break
    // space, an unassigned code point, a private-use one and another unassigned one. Most of them
    // would leave the name looking like a plain "Ada" or "Bob".
    for (const char* name : {"Ada\u202E", "\u200BBob", "Bo\uFEFFb", "Ada\u2065", "Bob\uE000", "Bob\U000E0080"}) {
        Submit(QString::fromUtf8(name));
        EXPECT_EQ(app.AnswerDialog(), Tr("Messages/username_invisible_characters")) << name;
        EXPECT_EQ(app.Text("introUsername"), "Ada");
    }
    // The app refuses them itself: no request went out, whatever the service would have said.
    EXPECT_THAT(service.RequestsFor(CHANGE), testing::IsEmpty());
    EXPECT_FALSE(Main::instance->custom_username);

    // A joiner where a script or an emoji needs it.
    service.Answer(CHANGE, {R"({"success":"true"})"});
    // Holds U+200C, the zero-width non-joiner, between two Persian letters, where it affects how
    // they are written.
    const QString persian = QString::fromUtf8("\u0645\u06CC\u200C\u0631\u0648\u0645");
    Submit(persian);
    app.WaitUntil([] { return Main::instance->custom_username; }, "the name");
    EXPECT_EQ(Main::instance->username, persian);
    ASSERT_EQ(service.RequestsFor(CHANGE).size(), 1);
    // E2 80 8C is U+200C in UTF-8, so the character was sent and not stripped on the way.
    EXPECT_TRUE(service.RequestsFor(CHANGE)[0].query.contains("%E2%80%8C"));
}

TEST_F(IntroName, APressSoonAfterASubmissionIsIgnoredAndBlanksAreSentAsTheyAre) {
    // The answer is held back, so that the presses below come while the first request is still
    // under way.
    service.Answer(CHANGE, {.body = R"({"success":"false","message":"username_taken"})", .held = true});
    Submit("   ");
    // The press after 1.5 seconds falls within the pause and is ignored. The one a second later,
    // 2.5 seconds after the submission, is past it and sends the name again.
    app.Advance(1.5);
    app.Click("introButton");
    app.Advance(1.0);
    app.Click("introButton");
    app.WaitUntil([&] { return service.RequestsFor(CHANGE).size() >= 2; }, "the second request");
    // Leaves time for a third request to arrive, if the early press had caused one after all.
    app.Advance(0.5);
    const auto requests = service.RequestsFor(CHANGE);
    ASSERT_EQ(requests.size(), 2);
    // The three blanks are neither trimmed nor refused by the app; the service is left to judge
    // them.
    EXPECT_THAT(requests[0].query.toStdString(), HasSubstr("&username=%20%20%20"));
    service.Release();
    // The second answer may come before the first has been read.
    app.AnswerDialog();
    if (app.Shows("dialogLeft")) app.AnswerDialog();

    service.Answer(CHANGE, {R"({"success":"true"})"});
    Submit("Ada Lovelace");
    WaitForIntroText(app, "Intro/intro_start_puzzle");
    EXPECT_EQ(Main::instance->usernameText.Text(), "Ada Lovelace");
}

TEST_F(IntroName, ComesAfterEveryBootstrapUntilANameIsChosen) {
    // An attempt without a name does not count as a choice, so the next bootstrap finds the intro
    // still active.
    app.Click("introButton");
    app.AnswerDialog();
    service.AnswerBootstrap({{"custom_username", false}});
    Reconnect();
    EXPECT_TRUE(Intro::IsActive());

    service.AnswerBootstrap({});
    // Closed by hand, so that an intro showing afterwards could only have come from the new
    // bootstrap, which no longer says that the name is unchosen.
    Intro::Deactivate();
    app.Settle();
    Reconnect();
    EXPECT_FALSE(app.Shows("intro"));
}

TEST(HelpPage, ShowsTheControlsOfTheDeviceInHandAndWritesToUsFromTheLinkAlone) {
    Settings::Current().supportAddress = "help@interlock.test";
    QStringList opened;
    UrlCatcher catcher(opened);
    for (const bool phone : {false, true}) {
        // Set before the app is made, so that everything the app builds sees the same kind of
        // device. Each kind gets a service and an app of its own.
        Device::phone = phone;
        ScriptedService service;
        AppHarness app({.serviceUrl = service.Url(), .newcomer = true});
        app.WaitUntilOnline();
        app.OpenFromMenu("Help");
        app.Screenshot(phone ? "help_phone" : "help");
        const QStringList shown = app.Texts("helpPage/helpText");
        // Each kind of device must show its own controls and none of those checked for the other.
        // The tip on sorting edges belongs to both.
        EXPECT_EQ(shown.contains(Tr("Help/move_desktop")), !phone);
        EXPECT_EQ(shown.contains(Tr("Help/zoom_wheel")), !phone);
        EXPECT_EQ(shown.contains(Tr("Help/move_mobile")), phone);
        EXPECT_EQ(shown.contains(Tr("Help/zoom_pinch")), phone);
        EXPECT_TRUE(shown.contains(Tr("Help/sort_edges")));

        // Finds the item by its text, within "contact". A click on these words must open nothing;
        // only the link itself does.
        app.Click("contact/=" + Tr("Help/contact"));
        EXPECT_THAT(opened, testing::IsEmpty());
        app.Click("contactDeveloper");
        EXPECT_THAT(opened, testing::ElementsAre("mailto:help@interlock.test"));
        // The second round expects exactly one address again.
        opened.clear();
    }
    // Gives the tests that follow the device this build is for.
    Device::phone = Device::PHONE_BUILD;
}

namespace {

class Pages : public ScriptedApp {
protected:
    void SetUp() override {
        // Answers the list of open puzzles with an empty one, so that its page gets a valid reply.
        service.Answer("script/get_open_puzzles.php", {R"({"success":"true","open_puzzles":[]})"});
        Boot();
    }
};

}  // namespace

TEST_F(Pages, HomeLeadsToEachMainPageAndRefreshesAfterADay) {
    const std::pair<const char*, Page> entries[] = {
        {"homeLibrary", Page::Library},     {"homeMyPuzzles", Page::MyPuzzles},
        {"homeJoin", Page::Join},           {"homeOpenPuzzles", Page::OpenPuzzles},
        {"homeWorkshops", Page::Workshops}, {"homeCustomPuzzles", Page::CustomPuzzles},
        {"homeStats", Page::Stats},         {"homeMusic", Page::Radio},
        {"homeSettings", Page::Settings},   {"homeHelp", Page::Help},
    };
    // The scripted service has no rankings to give, which the statistics page says once its request is answered.
    const auto dismissRefusals = [&] {
        // Only the statistics page is sure to raise a dialog, and its answer may still be on its
        // way. Waiting on any other page would last until the harness gives up.
        if (Main::instance->page == Page::Stats) {
            app.WaitUntil([&] { return app.Shows("dialogLeft"); }, "the refusal of the rankings");
        }
        while (app.Shows("dialogLeft")) app.AnswerDialog();
    };
    for (const auto& [entry, page] : entries) {
        if (app.Shows("back")) {
            app.Click("back");
            app.WaitForPage(Page::Home);
            // The page is Home by now, so this answers just the dialogs already there.
            dismissRefusals();
        }
        app.OpenFromMenu("Home");
        app.Click(entry);
        app.WaitForPage(page);
        // Finding the page by its object name passes only if the page and all that it lies in are
        // visible.
        EXPECT_TRUE(app.Find(Main::instance->GetPageObject(page)->objectName())->isVisible()) << entry;
        dismissRefusals();
    }

    // Coming home soon after the last bootstrap must not ask for a new one; the count is compared
    // before and after.
    const size_t bootstraps = service.RequestsFor(BOOTSTRAP).size();
    app.Click("back");
    app.WaitForPage(Page::Home);
    EXPECT_EQ(service.RequestsFor(BOOTSTRAP).size(), bootstraps);
    app.Click("homeSettings");
    app.WaitForPage(Page::Settings);
    // Moves the last bootstrap back by the whole period instead of letting the clock run that
    // long.
    Main::instance->prevConnectTime -= Main::REFRESH_CONNECTION_PERIOD;
    app.Click("back");
    app.WaitUntil([&] { return service.RequestsFor(BOOTSTRAP).size() > bootstraps; }, "a new bootstrap");
}

#include "guide_test.moc"
