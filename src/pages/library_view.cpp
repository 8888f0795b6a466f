/*
 * Picks and orders the puzzles of one library view. Select drops those that are retired or fail
 * Matches, then sorts the rest by Rank and, where that is equal, by activation time, the latest
 * first.
 */
#include "pages/library_view.h"

#include <algorithm>
#include <map>

namespace {

bool Matches(const PuzzleInfo& puzzle, const LibraryView& view) {
    switch (view.showOption) {
        // Without the check for an empty name, puzzles without an artist would be listed when no
        // artist is chosen.
        case LibraryView::BY_ARTIST: return !view.showArtist.isEmpty() && puzzle.artist == view.showArtist;
        case LibraryView::BY_TAG: return std::ranges::count(puzzle.tags, view.showTag) > 0;
        default: return true;
    }
}

// The higher comes first.
qint64 Rank(const PuzzleInfo& puzzle, LibraryView::ShowOption option) {
    // Widening to 64 bits before adding keeps two large popularities from overflowing. NEW ranks
    // all puzzles alike, which leaves the order to the activation time. For an artist or a tag,
    // puzzles owned by NOBODY rank 1 and so precede the rest, which rank 0.
    switch (option) {
        case LibraryView::POPULAR: return qint64{puzzle.cur_popularity} + puzzle.prev_popularity;
        case LibraryView::NEW: return 0;
        default: return puzzle.owner_id == PuzzleInfo::NOBODY;
    }
}

}  // namespace

std::vector<PuzzlePtr> LibraryView::Select(const std::vector<PuzzlePtr>& library) const {
    // Puzzles of equal rank and age keep the library's order.
    std::multimap<std::pair<qint64, double>, PuzzlePtr, std::greater<>> ordered;
    for (const PuzzlePtr& puzzle : library) {
        if (puzzle->retired || !Matches(*puzzle, *this)) continue;
        ordered.emplace(std::pair(Rank(*puzzle, showOption), puzzle->activation_time), puzzle);
    }
    std::vector<PuzzlePtr> puzzles;
    for (const auto& [order, puzzle] : ordered) puzzles.push_back(puzzle);
    return puzzles;
}
