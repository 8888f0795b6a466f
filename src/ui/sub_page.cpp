#include "ui/sub_page.h"

#include "app/main.h"

void SubPage::OnEnable() {
    // Coming back from a page that was opened from this one must not turn the two into a loop.
    const Main& main = *Main::instance;
    if (main.PageIsInNavigationStack(main.page)) prevPage = main.page;
}

void SubPage::OnClick_Back() {
    const bool stillOpen = Main::instance->PageIsInNavigationStack(prevPage);
    Main::instance->NavigateToPage(stillOpen ? prevPage : Navigation::Page::None, true);
}
