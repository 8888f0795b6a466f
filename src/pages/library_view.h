#pragma once

#include "net/records.h"

// Which of the library's puzzles are listed, and in what order.
struct LibraryView {
    enum ShowOption { POPULAR, NEW, BY_ARTIST, BY_TAG };

    std::vector<PuzzlePtr> Select(const std::vector<PuzzlePtr>& library) const;

    ShowOption showOption = POPULAR;
    int showTag = 0;
    QString showArtist;
};
