// Asking for a rating after a puzzle is finished, on a platform whose store has a prompt of its own.
#include "app/harness/playing.h"
#include "app/harness/scripted_app.h"
#include "app/harness/url_catcher.h"
#include "app/settings.h"
#include "engine/core/preferences.h"
#include "engine/platform/store_review.h"
#include "support/server_process.h"

namespace {

constexpr const char* PREV_TIME = "prev_rating_request_time";
constexpr const char* ENJOYING = "Are you enjoying Interlock?";
constexpr int DAY = Main::SECONDS_PER_DAY;

struct PhoneStore : StoreReview {
    // The exchange makes this object the current store and keeps the one it displaced, which the
    // destructor puts back. Two of these must therefore end in the reverse order of their making.
    PhoneStore() : desktop(std::exchange(Current(), this)) {}
    ~PhoneStore() override { Current() = desktop; }

    bool CanRequest() const override { return allowed; }
    void Request() override { ++requests; }

    StoreReview* desktop;
    bool allowed = true;
    int requests = 0;
};

class Rating : public ScriptedApp {
protected:
    // Gives the question that was asked, if any.
    QString AttemptAfterFinishing() {
        // The task waits while the harness moves the time: at 4.9 seconds no dialog may be up, at
        // 5.1 it is read. An early one is returned as text, so that the caller's comparison fails
        // and says why.
        Main::instance->StartTask(Main::instance->AttemptRequestRatingAfterDelay());
        app.Advance(4.9);
        if (Requestor::IsActive()) return "too early";
        app.Advance(0.2);
        return Requestor::IsActive() ? app.Text("dialogText") : QString();
    }

    void Ask() {
        Main::instance->RequestRating();
        app.Settle();
    }

    PhoneStore store;
};

}  // namespace

TEST_F(Rating, IsAskedAtMostOnceAWeekAndFirstThreeDaysAfterTheFirstStart) {
    Boot();
    const int now = Main::instance->GetCurrentServerTime();
    // The first start stores a time four days back, so three of the seven days are still to run.
    EXPECT_NEAR(Preferences::GetInt(PREV_TIME), now - 4 * DAY, 5);

    struct Case {
        std::optional<int> age;  // Of the stored time; none for no key at all.
        bool allowed;
        bool asked;
    };
    // Seven days exactly are enough, an hour less is not, a missing key counts as long ago, and
    // thirty days do not help when the store refuses.
    const Case cases[] = {
        {3 * DAY, true, false},     {7 * DAY - 3600, true, false}, {7 * DAY, true, true},
        {std::nullopt, true, true}, {30 * DAY, false, false},
    };
    for (const auto& [age, allowed, asked] : cases) {
        // Without an age this comes to now, but it is then neither stored nor compared: the key is
        // deleted, and that case is one that asks.
        const int stored = now - age.value_or(0);
        age ? Preferences::SetInt(PREV_TIME, stored) : Preferences::DeleteKey(PREV_TIME);
        store.allowed = allowed;
        EXPECT_EQ(AttemptAfterFinishing(), asked ? ENJOYING : "") << age.value_or(-1);
        if (asked) {
            // The time is written by the asking, before any answer.
            EXPECT_NEAR(Preferences::GetInt(PREV_TIME), Main::instance->GetCurrentServerTime(), 2);
            // The first press says no to the opening question, the second turns down the one about
            // what to improve, which leaves no dialog for the next case.
            app.AnswerDialog("dialogRight");
            app.AnswerDialog("dialogRight");
        } else {
            // An attempt that asks nothing must leave the stored time alone, or each finished
            // puzzle would push the next question further off.
            EXPECT_EQ(Preferences::HasKey(PREV_TIME), age.has_value());
            EXPECT_EQ(Preferences::GetInt(PREV_TIME), stored);
        }
    }
    EXPECT_TRUE(Logged("AttemptRequestRatingAfterDelay() prev_rating_request_time: not set, cur server time: "));
    EXPECT_EQ(store.requests, 0);
}

TEST_F(Rating, LeadsToTheStoreOrToTheContactPage) {
    Boot({{"contact_url", "mailto:host@example.org"}});
    UrlCatcher catcher;

    Ask();
    EXPECT_EQ(app.AnswerDialog("dialogRight"), ENJOYING);
    EXPECT_EQ(app.AnswerDialog(), "We are sorry to hear that. Would you tell us what we could do better?");
    EXPECT_EQ(catcher.opened, QStringList{"mailto:host@example.org"});

    Ask();
    app.AnswerDialog();
    EXPECT_EQ(app.AnswerDialog("dialogRight"), "Would you like to rate Interlock?");
    EXPECT_EQ(store.requests, 0);

    // The same two answers are given with the store closed and then open, so that only the store
    // decides whether a request is made.
    store.allowed = false;
    Ask();
    app.AnswerDialog();
    app.AnswerDialog();
    EXPECT_EQ(store.requests, 0);

    store.allowed = true;
    Ask();
    app.AnswerDialog();
    app.AnswerDialog();
    EXPECT_EQ(store.requests, 1);
    EXPECT_TRUE(Logged("Requested rating."));
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST(RatingAfterPlay, ComesFiveSecondsAfterAFinishAndNotAgainThatWeek) {
    PhoneStore store;
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    app.WaitUntilOnline();
    Preferences::SetInt(PREV_TIME, Main::instance->GetCurrentServerTime() - 8 * DAY);
    // The first round finds a time eight days old and asks, which stores a new time; the second
    // finds that one and stays silent.
    for (const bool asked : {true, false}) {
        StartFromLibrary(app);
        PlacePieces(app, Board().PiecesScattered());
        app.Advance(4.5);
        EXPECT_FALSE(Requestor::IsActive());
        app.Advance(1);
        EXPECT_EQ(Requestor::IsActive(), asked);
        if (asked) {
            app.Screenshot("rating");
            EXPECT_EQ(app.AnswerDialog("dialogRight"), ENJOYING);
            app.AnswerDialog("dialogRight");
        }
        LeavePuzzle(app);
    }
    // The desktop has no such prompt, and so never asks.
    EXPECT_FALSE(store.desktop->CanRequest());
}

TEST(RatingOnADesktop, LeadsToTheStorePageWhenTheBuildNamesOne) {
    const QString address = "https://store.example.org/interlock";
    // The address must be there when the app is made, and is cleared right after so that later
    // tests do not find it.
    Settings::Current().storeAddress = address;
    ScriptedService service;
    AppHarness app({.serviceUrl = service.Url(), .newcomer = true});
    Settings::Current().storeAddress.clear();
    service.AnswerBootstrap({});
    app.WaitUntilOnline();
    Preferences::SetInt(PREV_TIME, Main::instance->GetCurrentServerTime() - 8 * DAY);
    UrlCatcher catcher;

    Main::instance->StartTask(Main::instance->AttemptRequestRatingAfterDelay());
    app.Advance(5.1);
    EXPECT_EQ(app.AnswerDialog(), ENJOYING);
    EXPECT_EQ(app.AnswerDialog(), "Would you like to rate Interlock?");
    EXPECT_EQ(catcher.opened, QStringList{address});
}
