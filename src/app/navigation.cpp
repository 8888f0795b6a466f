// All pages lie side by side in the scene. Navigation shows one, slides it or its predecessor, and hides the old one
// once it is covered. Whatever is still pending for a page ends when a newer navigation concerns that page.
#include <QMetaEnum>
#include <cmath>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "music/radio_page.h"
#include "pages/account_pages.h"
#include "pages/help_page.h"
#include "pages/home_page.h"
#include "pages/info_page.h"
#include "pages/library_page.h"
#include "pages/my_puzzles_page.h"
#include "pages/open_puzzles_page.h"
#include "pages/settings_page.h"
#include "pages/start_page.h"
#include "pages/stats_page.h"
#include "social/chat_panel.h"
#include "social/friends_page.h"
#include "social/join_page.h"

namespace {

using Page = Navigation::Page;
using TransitionDir = Navigation::TransitionDir;
using TransitionType = Navigation::TransitionType;

constexpr double SLIDE_DISTANCE = 1000;
constexpr double SLIDE_DURATION = 0.4;
// Longer than the slide's 0.4 seconds, so the old page stays visible until the new one has fully
// covered it.
constexpr double HIDE_DELAY = 0.5;

const char* NameOf(Page page) { return QMetaEnum::fromType<Page>().valueToKey(static_cast<int>(page)); }

// Maps progress from 0 to 1 onto the same range. Halfway, EaseIn gives 0.0625 and so starts
// slowly, while EaseOut gives 0.9375 and so ends slowly.
double Ease(TransitionType type, double progress) {
    switch (type) {
        case TransitionType::EaseIn: return std::pow(progress, 4);
        case TransitionType::EaseOut: return 1 - std::pow(1 - progress, 4);
        default: return progress;
    }
}

// Left and Right name the direction of movement, not the side: LeftIn comes from x = 1000 on the
// right and moves left to 0.
std::pair<double, double> StartAndEnd(TransitionDir dir) {
    switch (dir) {
        case TransitionDir::LeftIn: return {SLIDE_DISTANCE, 0};
        case TransitionDir::LeftOut: return {0, -SLIDE_DISTANCE};
        case TransitionDir::RightIn: return {-SLIDE_DISTANCE, 0};
        default: return {0, SLIDE_DISTANCE};
    }
}

Task Transition(Element object, TransitionType type, TransitionDir dir, bool deactivate) {
    const auto [startX, endX] = StartAndEnd(dir);
    // The position follows the clock and not the number of frames, so a low frame rate gives fewer
    // steps but the same duration.
    for (const double start = Clock::Real(); Clock::Real() <= start + SLIDE_DURATION; co_await NextFrame()) {
        object->setX(std::lerp(startX, endX, Ease(type, (Clock::Real() - start) / SLIDE_DURATION)));
    }
    // The last step rarely falls on the exact end, so the end is set here. A page that gets hidden
    // goes back to 0, ready to be shown again.
    object->setX(deactivate ? 0 : endX);
    if (deactivate) object.Hide();
}

Task DeactivateAfterDelay(Element object, double delay) {
    co_await Seconds(delay);
    object.Hide();
}

}  // namespace

bool Navigation::PageIsInNavigationStack(Page wanted) const { return std::ranges::count(navigationStack, wanted) > 0; }

// Returning to a page closes those that were opened from it. A puzzle is never closed that way: it has to be left.
void Navigation::PutOnTopOfStack(Page newPage) {
    if (newPage == Page::Loading) return;
    const auto open = std::ranges::find(navigationStack, newPage);
    // With Library, Puzzle, Friends on the stack, going to Library gives Puzzle, Friends, Library:
    // only the old entry is taken out. Without a puzzle, Home, Library, Start becomes Home,
    // Library.
    const bool beneathPuzzle = newPage != Page::Puzzle && std::count(open, navigationStack.end(), Page::Puzzle) > 0;
    // For a page that is not on the stack, `open` is the end, so nothing is erased.
    navigationStack.erase(open, beneathPuzzle ? open + 1 : navigationStack.end());
    navigationStack.push_back(newPage);
}

QQuickItem* Main::GetPageObject(Page wanted) const {
    switch (wanted) {
        case Page::Loading: return loadingPage;
        case Page::Home: return homePage;
        case Page::Help: return helpPage;
        case Page::Friends: return friendsPage;
        case Page::Join: return joinPage;
        case Page::OpenPuzzles: return openPuzzlesPage;
        case Page::Library: return libraryPage;
        case Page::MyPuzzles: return myPuzzlesPage;
        case Page::Start: return startPage;
        case Page::Radio: return radioPage;
        case Page::Settings: return settingsPage;
        case Page::CreateAccount: return createAccountPage;
        case Page::LogIn: return logInPage;
        case Page::ResetPassword: return resetPasswordPage;
        case Page::ChangePassword: return changePasswordPage;
        case Page::Stats: return statsPage;
        case Page::Info: return infoPage;
        default: return nullptr;
    }
}

void Main::NavigateToPage(Page newPage, bool back) {
    // NavigateHome calls back with a real page, so None never gets onto the stack.
    if (newPage == Page::None) return NavigateHome(back);
    if (newPage == page) return;

    prevPage = page;
    PutOnTopOfStack(newPage);
    Log("NavigateToPage() old: ", NameOf(page), ", new: ", NameOf(newPage), ", _back: ", back);

    // Blanking left over from the last navigation would otherwise switch the board off after a
    // quick return to the puzzle.
    cameraBlanking.Stop();
    if (newPage == Page::Puzzle || newPage == Page::Friends) {
        boardIsDrawn = true;
    } else {
        cameraBlanking = StartTask(BlankCameraAfterDelay());
    }

    // A page that is being shown still finds the one it came from in `page`.
    CancelPageTasks(page);
    // The new page may have been left a moment ago, and its delayed hide would make it vanish
    // again.
    CancelPageTasks(newPage);
    ShowAndSlide(newPage, back);
    if (QQuickItem* old = GetPageObject(page))
        pageTasks.emplace(page, StartTask(DeactivateAfterDelay(old, HIDE_DELAY)));
    page = newPage;

    AdjustForCutouts();
    chatPanel->Layout();
}

void Main::ShowAndSlide(Page newPage, bool back) {
    if (back) {
        // Shown first, so that Slide then brings the old page in front, and it uncovers this one
        // as it moves away.
        ShowPage(newPage);
        if (page == Page::Puzzle) puzzleControlsShown = false;
        Slide(page, TransitionType::EaseIn, TransitionDir::RightOut, true);
    } else if (newPage == Page::Puzzle) {
        // Has to come before the slide, because it stops all page tasks and hides the old page,
        // which Slide then shows again.
        DeactivateAllPages();
        if (page != Page::Loading) Slide(page, TransitionType::EaseIn, TransitionDir::LeftOut, true);
        ShowPage(newPage);
    } else if (newPage == Page::Loading) {
        DeactivateAllPages();
        ShowPage(newPage);
    } else {
        const bool belongsToPuzzle = newPage == Page::Friends || newPage == Page::Help || newPage == Page::Info;
        // From the puzzle, Library comes in from the left, as on a way out, but Friends, Help and
        // Info come from the right.
        const bool fromLeft = page == Page::Puzzle && !belongsToPuzzle;
        ShowPage(newPage);
        Slide(newPage, TransitionType::EaseOut, fromLeft ? TransitionDir::RightIn : TransitionDir::LeftIn, false);
    }
}

void Main::ShowPage(Page shown) {
    if (shown == Page::Puzzle) puzzleControlsShown = true;
    const Element object = GetPageObject(shown);
    if (!object) return;
    // One that was left a moment ago may still be visible, and must notice that it is opened again.
    object.Hide();
    object.BringToFront();
    object.Show();
}

void Main::Slide(Page sliding, TransitionType type, TransitionDir dir, bool deactivate) {
    const Element object = GetPageObject(sliding);
    if (!object) return;
    object.BringToFront();
    object.Show();
    pageTasks.emplace(sliding, StartTask(Transition(object, type, dir, deactivate)));
}

void Main::CancelPageTasks(Page settled) {
    while (auto pending = pageTasks.extract(settled)) pending.mapped().Stop();
    // A stopped slide may have left the page anywhere between its two ends.
    if (QQuickItem* object = GetPageObject(settled)) object->setX(0);
}

void Main::DeactivateAllPages() {
    // Takes the numbers from 0 up to the key count as pages, so the enum's values must lie in that
    // range without gaps for each page to be reached.
    for (int i = 0; i < QMetaEnum::fromType<Page>().keyCount(); ++i) {
        CancelPageTasks(static_cast<Page>(i));
        if (const Element object = GetPageObject(static_cast<Page>(i))) object.Hide();
    }
}

Task Main::BlankCameraAfterDelay() {
    // The same delay as for hiding a page, so the board is drawn until the new page covers it.
    co_await Seconds(HIDE_DELAY);
    boardIsDrawn = false;
}

void Main::NavigateHome(bool back) {
    NavigateToPage(myPuzzlesPage->GetNumPuzzlesInProgress() > 0 ? Page::MyPuzzles : Page::Library, back);
}

void Main::NavigateBack() {
    if (page == Page::Puzzle) return ExitPuzzle();
    // Loading is not on the stack, so the way back from it leads to the top.
    if (page != Page::Loading && !navigationStack.empty()) navigationStack.pop_back();
    if (navigationStack.empty()) return NavigateHome(false);
    // The target is already on top of the stack; PutOnTopOfStack takes it out and puts it back, so
    // the stack stays as it is.
    NavigateToPage(navigationStack.back(), true);
}
