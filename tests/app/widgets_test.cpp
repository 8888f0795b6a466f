/*
 * Tests the widgets that lie over the pages, and the harness that runs a second app. The dialog,
 * the banner, the overlay and the click responder are driven through real window events or the
 * harness, with time moved on by hand to reach the limits between one behaviour and the next.
 * Listeners record what they are told, so a missing, doubled or misplaced answer shows as a
 * difference. The line breaking is checked by itself, over a range of widths.
 */
#include <gmock/gmock.h>

#include <QTest>

#include "app/harness/other_app.h"
#include "app/harness/playing.h"
#include "support/server_process.h"
#include "ui/click_responder.h"
#include "ui/line_breaks.h"
#include "ui/notification.h"
#include "ui/progress_overlay.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Keeps the answers in the order they come. The answer to task 1 opens the next question from
// within the callback, which checks that a dialog may be replaced while it is reporting.
struct Answers : RequestorListener {
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override {
        given.push_back({task, data, result});
        // The text is one word of 51 characters that offers no place to break, and the empty text
        // for the right button leaves that button out.
        if (task == 1) Requestor::Activate(2, 20, this, QString(51, 'x'), "OK", {}, Requestor::FLAG_CLOSE_BUTTON);
    }

    std::vector<std::array<int, 3>> given;
};

// Scene coordinates make items with different parents comparable.
QRectF SceneRect(const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); }

// The texts shown within an item that a rectangle lies over.
QStringList TextsUnder(const QRectF& area, const QQuickItem* item) {
    QStringList covered;
    for (const QQuickItem* child : item->childItems()) {
        // A hidden or fully transparent item is skipped with all that it holds, since nothing in
        // it can be seen.
        if (!child->isVisible() || child->opacity() == 0) continue;
        const QString text = child->property("text").toString();
        if (child->inherits("QQuickText") && !text.isEmpty() && SceneRect(child).intersects(area)) covered << text;
        // Goes on into the children even if the item itself lies outside the area, because a child
        // may reach beyond its parent.
        covered << TextsUnder(area, child);
    }
    return covered;
}

// The events are strung together, so an unwanted second one shows up: a click reported along with
// a double click would read "click;double;".
struct Clicks : ClickResponderListener {
    void ClickHandler(const PointerEvent&) override { seen += "click;"; }
    void DoubleClickHandler(const PointerEvent&) override { seen += "double;"; }

    std::string seen;
};

}  // namespace

TEST(Dialog, AnswersItsNewestQuestionByMouseAndByTouch) {
    AppHarness app;
    Answers answers;
    // This question is replaced before it is answered, and its task 9 must not appear among the
    // answers.
    Requestor::Activate(9, 90, &answers, "Replaced", "OK");
    Requestor::Activate(1, 10, &answers, "<b>Plain</b>", "Yes", "No");
    app.Settle();
    app.Screenshot("dialog");
    EXPECT_EQ(app.Find("dialogPanel")->width(), 400);
    // Answers task 1 with "No", upon which the listener opens task 2. The checks after Settle are
    // about that second dialog.
    app.Click("dialogRight");

    app.Settle();
    EXPECT_EQ(app.Find("dialogPanel")->width(), 450);
    EXPECT_FALSE(app.Shows("dialogRight"));
    app.Tap("dialogClose");
    // Right after the tap the dialog is still active while it closes. A click on its button in
    // that time must fail, or the question would be answered twice.
    EXPECT_TRUE(Requestor::IsActive());
    EXPECT_THROW(app.Click("dialogLeft"), std::runtime_error);
    app.Settle();
    EXPECT_FALSE(Requestor::IsActive());
    EXPECT_THAT(answers.given,
                ElementsAre(ElementsAre(1, 10, Requestor::RightButton), ElementsAre(2, 20, Requestor::CloseButton)));
}

// Return chooses the default button or the focused one, Escape the cancel button, Tab goes round the dialog alone, and
// the focus goes back to the field it came from.
TEST(Dialog, TakesTheKeyboardAndGivesItBack) {
    ServerProcess server;
    AppHarness app({.serviceUrl = server.Url()});
    app.WaitUntilOnline();
    app.OpenFromMenu("Settings");
    app.Click("settingsPage/username");
    // The very item is kept, so that the end of each case can check that the focus returned to it
    // and not just to some field.
    QQuickItem* field = app.GetWindow().activeFocusItem();
    ASSERT_TRUE(app.GetWindow().TextHasFocus());
    const auto focusedName = [&] {
        const QQuickItem* focused = app.GetWindow().activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    Answers answers;
    // Escape depends on the buttons: with one it gives that one, with two the right one, and with
    // a close button the close answer. Two Tabs go from the left button to the right and back, so
    // Space then chooses the left.
    const struct {
        QString right;
        int flags;
        std::vector<Qt::Key> keys;
        Requestor::RequestorButton answer;
    } cases[] = {
        {"", 0, {Qt::Key_Return}, Requestor::LeftButton},
        {"", 0, {Qt::Key_Escape}, Requestor::LeftButton},
        {"", 0, {Qt::Key_Space}, Requestor::LeftButton},
        {"No", 0, {Qt::Key_Return}, Requestor::LeftButton},
        {"No", 0, {Qt::Key_Escape}, Requestor::RightButton},
        {"No", 0, {Qt::Key_Tab, Qt::Key_Return}, Requestor::RightButton},
        {"No", 0, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, Requestor::LeftButton},
        {"", Requestor::FLAG_CLOSE_BUTTON, {Qt::Key_Escape}, Requestor::CloseButton},
    };
    for (const auto& [right, flags, keys, answer] : cases) {
        SCOPED_TRACE(testing::Message() << right.toStdString() << " " << flags << " " << keys.size());
        Requestor::Activate(5, 50, &answers, "Question", "Yes", right, flags);
        app.Settle();
        EXPECT_EQ(focusedName(), "dialogLeft");
        // Five presses are more than the dialog has controls, so the focus is seen to go round
        // instead of leaving for the page below.
        for (int tab = 0; tab < 5; ++tab) {
            QTest::keyClick(&app.GetWindow(), Qt::Key_Tab);
            EXPECT_THAT(focusedName().toStdString(), testing::StartsWith("dialog"));
        }
        // Back to the start; the next keys pick up from the default button.
        while (focusedName() != "dialogLeft") QTest::keyClick(&app.GetWindow(), Qt::Key_Tab);
        for (const Qt::Key key : keys) app.Press(key);
        // Stops the test if there is no answer, because front() must not be called on an empty
        // list.
        ASSERT_EQ(answers.given.size(), 1);
        EXPECT_EQ(answers.given.front()[2], answer);
        answers.given.clear();
        app.Settle();
        EXPECT_FALSE(Requestor::IsActive());
        EXPECT_EQ(app.GetWindow().activeFocusItem(), field);
    }
}

// At every width, a Japanese paragraph ends on more than a character and its full stop, takes at most a line more, and
// starts no line with a closing mark.
TEST(LineBreaks, LeaveNoCharacterAloneAndNoClosingMarkAtTheStartOfALine) {
    AppHarness app;
    QFont font("Noto Sans CJK JP");
    font.setPixelSize(17);
    const QString texts[] = {"ようこそ！始める前に、一緒に遊ぶときにほかのプレイヤーに表示される名前を決めましょう。",
                             "ログインすると、この端末でもパズルやフレンドが表示されます。",
                             "Player1234 さんが参加しました。"};
    const QString closing = "。、！？」）";
    for (const QString& text : texts) {
        // Goes pixel by pixel, since a bad break may occur at a single width only.
        for (int width = 200; width <= 500; ++width) {
            // The width returned is the one to lay the text out with. The lines below are measured
            // at it, and compared with those at the full width.
            const qreal kept = LineBreaks::WidthWithoutOrphan(text, font, width);
            const QStringList lines = LineBreaks::Lines(text, font, kept);
            ASSERT_LE(lines.size(), LineBreaks::Lines(text, font, width).size() + 1) << width;
            // The last line needs at least three characters, so a lone one with its full stop
            // fails. A text on a single line has no such rest and is left out.
            if (lines.size() > 1) EXPECT_GT(lines.back().size(), 2) << lines.join('|').toStdString();
            for (const QString& line : lines.mid(1))
                EXPECT_FALSE(closing.contains(line[0])) << lines.join('|').toStdString();
        }
    }
    // A text that fits on one line gets its width back unchanged.
    EXPECT_EQ(LineBreaks::WidthWithoutOrphan("A short one.", font, 300), 300);
}

TEST(Dialog, NearlyFillsAPhone) {
    AppHarness app({.size = {540, 1170}});
    // Set before the dialog is opened, so that its size is worked out for the dense screen.
    Screen::dpi = 220;
    Requestor::ShowMessage("Hello");
    const QQuickItem* panel = app.Find("dialogPanel");
    // 0.88 * 540 is 475.2, so a width from 474.2 to 476.2 passes. It is measured in the scene,
    // which includes any scaling of the panel.
    EXPECT_NEAR(panel->mapRectToScene(panel->boundingRect()).width(), 0.88 * 540, 1);
}

TEST(Banner, StaysFiveSecondsAfterItsNewestText) {
    AppHarness app;
    Notification::instance->ShowNotificaton("First");
    app.Advance(3);
    Notification::instance->ShowNotificaton("Second");
    // By now 7.9 seconds have passed since the first text but only 4.9 since the second, so full
    // opacity shows that the time started anew.
    app.Advance(4.9);
    app.Screenshot("banner");
    EXPECT_EQ(Notification::instance->opacity(), 1);
    EXPECT_EQ(app.Text("banner"), "Second");
    // 4.9 + 0.85 = 5.75 seconds after the second text the banner is half faded, and at 6.55 it is
    // gone.
    app.Advance(0.85);
    EXPECT_NEAR(Notification::instance->opacity(), 0.5, 0.03);
    app.Advance(0.8);
    EXPECT_FALSE(app.Shows("banner"));
}

TEST(Banner, LeavesThePagesHeadingsAndTheOpenChatInView) {
    ServerProcess server;
    for (const QSize size : {QSize(1280, 720), QSize(540, 1170)}) {
        SCOPED_TRACE(size.width());
        AppHarness app({.serviceUrl = server.Url(), .size = size});
        app.WaitUntilOnline();
        app.OpenFromMenu("Join");
        Notification::instance->ShowNotificaton("Ada has invited you to a puzzle", Main::Page::Join);
        app.Advance(1);
        // Compares the list of covered texts with an empty one, so a failure names the headings
        // that were hidden.
        EXPECT_THAT(TextsUnder(SceneRect(app.Find("banner")), app.Find("joinPage")), IsEmpty()) << size.width();
        // Outlasts the banner and its fading, so that it is out of the way for the second half.
        app.Advance(Notification::NOTIFICATION_DURATION + 2);
        app.Click("joinPage/back");

        StartFromLibrary(app);
        Main::instance->OnClick_Chat();
        app.Settle();
        Notification::instance->ShowNotificaton("Grace sorted the pieces");
        app.Advance(1);
        app.Screenshot(QString("banner_beside_chat_%1").arg(size.width()));
        EXPECT_FALSE(SceneRect(app.Find("banner")).intersects(SceneRect(app.Find("chatPanel")))) << size.width();
    }
}

TEST(ProgressOverlay, BlocksThePagesWhileItIsHeld) {
    AppHarness app;
    Notification::instance->ShowNotificaton("Beneath");
    {
        // The overlay is held for as long as this object lives, so the end of the block takes it
        // away.
        const ProgressOverlay::Showing showing(Main::instance->progressOverlay);
        showing.DisplayProgress(0);
        app.Settle();
        // At progress 0 the first of eight lights is full, and the three before it, going round,
        // trail off from 0.75 to 0.25.
        EXPECT_THAT(Main::instance->progressOverlay->spinner->lights.value(),
                    ElementsAre(1, 0, 0, 0, 0, 0.25, 0.5, 0.75));
        EXPECT_THROW(app.Click("banner"), std::runtime_error);
    }
    // The same click that failed under the overlay now goes through, so it was the overlay that
    // blocked it.
    app.Click("banner");
}

TEST(ClickResponder, TellsClicksFromDoubleClicksDragsAndLongPresses) {
    AppHarness app;
    Clicks clicks;
    // Declared after the app and the listener, so it is destroyed before the window it sits in and
    // the listener it reports to.
    ClickResponder responder;
    responder.setParentItem(app.GetWindow().contentItem());
    responder.setSize({200, 200});
    responder.SetListener(&clicks);

    // The pause is the time since the last release. A second click after 0.45 seconds is a double
    // click, after 0.55 a new one. A shift of 12 pixels still counts, 13 makes it a drag, and a
    // press of 0.45 seconds is too long for a click.
    const struct {
        double pause, held;
        int moved;
        const char* seen;
    } cases[] = {{0, 0.1, 0, "click;"},
                 {0.45, 0.1, 12, "double;"},
                 {0.55, 0.1, 0, "click;"},
                 {1, 0.1, 13, ""},
                 {1, 0.45, 0, ""}};
    for (const auto& [pause, held, moved, seen] : cases) {
        app.Advance(pause);
        QTest::mousePress(&app.GetWindow(), Qt::LeftButton, {}, {50, 50});
        app.Advance(held);
        QTest::mouseRelease(&app.GetWindow(), Qt::LeftButton, {}, {50 + moved, 50});
        // Takes the record and empties it in one go, so the next case starts with nothing.
        EXPECT_EQ(std::exchange(clicks.seen, {}), seen) << pause << ' ' << held << ' ' << moved;
    }
}

TEST(OtherApp, RunsStepsInAProcessOfItsOwnAndPassesFailuresOn) {
    OtherApp other({});
    // The Cyrillic text checks that an argument reaches the other process unharmed.
    other.Do([](AppHarness&, QString text) { Requestor::ShowMessage(text); }, QString("Привет"));
    // The dialog of the step before is still open, so the other app keeps its state between steps.
    // Its text comes back as the result.
    EXPECT_EQ(other.Do([](AppHarness& app) { return app.AnswerDialog(); }), "Привет");
    // The dialog has been answered, so the click finds no button. The exception thrown in the
    // other process must arrive here as one of the same type.
    EXPECT_THROW(other.Do([](AppHarness& app) { app.Click("dialogLeft"); }), std::runtime_error);
}
