#pragma once

#include <QObject>
#include <vector>

// Which page shows, and the way back from it.
struct Navigation {
    Q_GADGET

public:
    // Puzzle is the board with its controls, and the one page besides None that has no item.
    enum class Page {
        None,
        Loading,
        Home,
        Library,
        MyPuzzles,
        Join,
        Start,
        Puzzle,
        Friends,
        OpenPuzzles,
        Workshops,
        Workshop,
        CustomPuzzles,
        Stats,
        Settings,
        Radio,
        Help,
        Info,
        CreateAccount,
        LogIn,
        ResetPassword,
        ChangePassword,
    };
    Q_ENUM(Page)

    enum class TransitionType { Linear, EaseIn, EaseOut };
    // The way in which the page moves: LeftIn enters from the right.
    enum class TransitionDir { LeftIn, LeftOut, RightIn, RightOut };

    bool PageIsInNavigationStack(Page wanted) const;
    void PutOnTopOfStack(Page newPage);

    Page page = Page::None;
    Page prevPage = Page::None;
    std::vector<Page> navigationStack;  // Oldest first; never holds Loading, nor any page twice.
};
