/*
 * Turns the choices in two menus into a list of puzzles and shows it as tiles. Populate reads the
 * menus into view, selects the puzzles and makes a first batch of tiles; scrolling and Update add
 * further ones. The number of tiles made so far marks the place in the list, and MarkTilesInView
 * decides which of them carry contents.
 */
#include "pages/library_page.h"

#include "app/main.h"
#include "engine/core/localization.h"
#include "pages/library_entry.h"

namespace {

// Shares of the way down the list.
constexpr double POPULAR_PART = 0.25;
constexpr double LOAD_MORE_FROM = 0.75;
// How many heights of the list a tile may lie outside it, and still have its picture ready.
constexpr double VIEW_MARGIN = 1.5;

// A tag without a translation is shown under its own name.
QString TagText(const Catalogue::Tag& tag) {
    const QString term = "Tags/" + tag.name;
    return Localization::HasTerm(term) ? Tr(term) : tag.name;
}

}  // namespace

void LibraryPage::Init() {
    QStringList views = {Tr("Library Page/popular"), Tr("Library Page/new"), Tr("Library Page/by_artist")};
    // The tags follow the fixed views in the order of all_tags, which GetTagToShow relies on to
    // turn a menu position back into a tag.
    for (const Catalogue::Tag& tag : Main::instance->all_tags) views.append(TagText(tag));
    showDropdown.SetOptions(views);
    showDropdown.SetIndex(LibraryView::POPULAR);
    artistDropdown.SetOptions(Main::instance->all_artists);
}

int LibraryPage::GetTagToShow() const {
    // BY_TAG is 3, so menu position 5 gives 2, the third tag. The three fixed views give a
    // negative number and so tag 0.
    const int position = showDropdown.Index() - LibraryView::BY_TAG;
    return position < 0 ? 0 : Main::instance->all_tags.at(position).id;
}

void LibraryPage::Populate() {
    // Every position from BY_TAG on counts as BY_TAG: 5 becomes min(5, 3) = 3, and showTag tells
    // which tag it was. An artist position outside the list gives an empty name, which matches no
    // puzzle.
    view = {
        .showOption = static_cast<LibraryView::ShowOption>(std::min<int>(showDropdown.Index(), LibraryView::BY_TAG)),
        .showTag = GetTagToShow(),
        .showArtist = Main::instance->all_artists.value(artistDropdown.Index()),
    };
    artistDropdownPanel.Show(view.showOption == LibraryView::BY_ARTIST);

    // Emptied before the scroll position and the tiles are reset, so that HasMoreToShow is false
    // and a scroll change raised meanwhile adds no tiles from the old view.
    puzzle_info_list.clear();
    scrollRect.SetPosition(0);
    Main::ClearList(content);
    puzzle_info_list = view.Select(Main::instance->public_puzzle_info_list);
    emptyPanel.Show(puzzle_info_list.empty());
    AddItems(DISPLAY_INITIAL_BATCH_SIZE);
    if (IsActive()) MarkTilesInView();
}

void LibraryPage::AddItems(int numToAdd) {
    for (int i = 0; i < numToAdd && HasMoreToShow(); ++i) {
        // The tile count is also the index of the next puzzle, so content must hold nothing but
        // these tiles, in list order.
        const PuzzlePtr& puzzle = puzzle_info_list[content.Count()];
        auto* tile = content.Add<LibraryEntry>(tileTemplate);
        tile->SetInView(false);  // Until it is known where it lies.
        tile->Init(puzzle, view.showOption != LibraryView::BY_ARTIST);
    }
}

void LibraryPage::OnChange_ScrollPosition() {
    if (scrollRect.Position() >= LOAD_MORE_FROM) AddItems(DISPLAY_BATCH_SIZE);
}

void LibraryPage::DisplayArtistPuzzles(const QString& artist) {
    // Both menus are set before Populate, which reads the view back from them.
    artistDropdown.SetIndex(Main::instance->all_artists.indexOf(artist));
    showDropdown.SetIndex(LibraryView::BY_ARTIST);
    Populate();
}

bool LibraryPage::ShowingPopularPuzzles() const {
    return view.showOption == LibraryView::POPULAR && (scrollRect.IsAtTop() || scrollRect.Position() < POPULAR_PART);
}

void LibraryPage::OnEnable() { Main::instance->RefreshConnection(); }

void LibraryPage::Update() {
    MarkTilesInView();
    // At the very end nothing scrolls any more, and two more tiles do not always begin a new row.
    if (!scrollRect.IsAtTop() && scrollRect.Position() >= 1) AddItems(DISPLAY_BATCH_SIZE);
}

void LibraryPage::MarkTilesInView() const {
    // Lets pending layout finish, since the loop reads the positions of tiles that may only just
    // have been added.
    content->ensurePolished();
    // For a list 800 high the margin is 1200. Scrolled to 2000, tiles between 800 and 4000 count
    // as near, and one at 700 with a height of 200 still does, as it ends at 900.
    const double margin = VIEW_MARGIN * scrollRect->height();
    const QRectF nearby =
        content->mapRectFromItem(scrollRect, scrollRect->boundingRect()).adjusted(0, -margin, 0, margin);
    for (LibraryEntry* tile : content.Rows<LibraryEntry>()) {
        tile->SetInView(tile->y() + tile->height() > nearby.top() && tile->y() < nearby.bottom());
    }
}
