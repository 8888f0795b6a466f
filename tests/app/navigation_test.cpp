/*
 * Checks page changes in a booted app, frame by frame while pages slide, and the stack rules on a
 * bare Navigation. Tap is followed by checks in mid-slide, and Settle lets the movement end before
 * the final state is read. The stack decides where going back leads, so it is compared along with
 * what is visible.
 */
#include <gmock/gmock.h>

#include <QScopedValueRollback>

#include "app/harness/scripted_app.h"
#include "ui/notification.h"

using Page = Main::Page;
using testing::ElementsAre;

namespace {

class Navigating : public ScriptedApp {
protected:
    void SetUp() override { Boot(); }

    // Bound while the fixture is constructed, before SetUp boots the app, so Main must exist by
    // then.
    Main& main = *Main::instance;
};

}  // namespace

TEST_F(Navigating, PagesSlideInAndOutAndTheStackLeadsBack) {
    app.Tap("menu");
    app.Settle();
    app.Tap("menuSettings");
    EXPECT_GT(app.Find("settingsPage")->x(), 500);
    EXPECT_TRUE(app.Shows("libraryPage"));
    app.Settle();
    EXPECT_EQ(app.Find("settingsPage")->x(), 0);
    EXPECT_FALSE(app.Shows("libraryPage"));

    app.Click("logIn");
    app.Settle();
    EXPECT_THAT(main.navigationStack, ElementsAre(Page::Library, Page::Settings, Page::LogIn));
    app.Tap("logInPage/back");
    app.Advance(0.3);
    EXPECT_GT(app.Find("logInPage")->x(), 100);
    app.Settle();
    app.Click("back");
    app.Settle();
    EXPECT_THAT(main.navigationStack, ElementsAre(Page::Library));
    EXPECT_FALSE(app.Shows("settingsPage") || app.Shows("logInPage"));
}

TEST_F(Navigating, ANewerNavigationCancelsWhatAnOlderOneStillHadToDo) {
    // The steps come 0.1 s apart, while the slides before them still run. A late hide left from
    // going back to Library would blank Settings in one of the 40 frames below.
    for (const auto& [page, back] :
         {std::pair(Page::Loading, false), {Page::Settings, false}, {Page::Library, true}, {Page::Settings, false}}) {
        main.NavigateToPage(page, back);
        app.Advance(0.1);
    }
    for (int frame = 0; frame < 40; ++frame, app.Step()) EXPECT_TRUE(app.Shows("settingsPage"));
    EXPECT_FALSE(app.Shows("loadingPage") || app.Shows("libraryPage"));

    // None with back set means the page below the top of the stack.
    main.NavigateToPage(Page::None, true);
    EXPECT_EQ(main.page, Page::Library);
}

TEST_F(Navigating, ATapOnTheBannerOpensItsPage) {
    Notification::instance->ShowNotificaton("Look", Page::Settings);
    app.Settle();
    app.Tap("banner");
    EXPECT_EQ(main.page, Page::Settings);
}

TEST_F(Navigating, ACutOutPushesThePagesDown) {
    // The inset is static and shared between tests, so it is put back at the end.
    const QScopedValueRollback cutOut(Screen::topInset, 50.0f);
    app.Resize({541, 1170});
    EXPECT_EQ(app.Find("libraryPage")->mapToScene({}).y(), 40);
    EXPECT_TRUE(app.Shows("cutoutCover"));
    main.NavigateToPage(Page::Loading, false);
    EXPECT_FALSE(app.Shows("cutoutCover"));
}

TEST(NavigationStack, GoesBackToAPageButNeverClosesAPuzzleThatWay) {
    using enum Page;
    struct Case {
        std::vector<Page> before;
        Page opened;
        std::vector<Page> after;
    };
    // Opening a page already in the stack drops what lies above it, unless that includes Puzzle:
    // then the page moves to the top and Puzzle stays. Loading is never stacked.
    const Case cases[] = {
        {{Library, Settings}, LogIn, {Library, Settings, LogIn}},
        {{Library, Settings, LogIn}, Library, {Library}},
        {{Library, Start, Puzzle}, Library, {Start, Puzzle, Library}},
        {{Library, Start, Puzzle, Friends}, Puzzle, {Library, Start, Puzzle}},
        {{Library, Start}, Loading, {Library, Start}},
    };
    for (const Case& row : cases) {
        Navigation navigation;
        navigation.navigationStack = row.before;
        navigation.PutOnTopOfStack(row.opened);
        EXPECT_EQ(navigation.navigationStack, row.after) << static_cast<int>(row.opened);
    }
}
