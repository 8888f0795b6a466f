// Main's share of the pages that list puzzles.
#include "app/main.h"
#include "engine/core/log.h"
#include "pages/custom_puzzles_page.h"
#include "pages/instance_entry.h"
#include "pages/library_page.h"
#include "pages/my_puzzles_page.h"
#include "pages/start_page.h"
#include "social/join_page.h"
#include "social/workshops_page.h"

// The library page is initialized before it is populated; the others are only populated.
void Main::PopulateUI() {
    libraryPage->Init();
    libraryPage->Populate();
    myPuzzlesPage->Populate();
    joinPage->Populate();
    workshopsPage->Populate();
    customPuzzlesPage->Populate();
}

// The page is given its puzzle before it is shown.
void Main::OpenStartPage(int puzzleID) {
    Log("OpenStartPage() for puzzle ID ", puzzleID);
    startPage->Init(puzzleID);
    NavigateToPage(Page::Start, false);
}

// Gives the first row with this id, or null if the list has none, which callers must check.
InstanceEntry* Main::FindInstanceInList(int instanceID, RowList list) {
    const auto rows = list.Rows<InstanceEntry>();
    const auto found = std::ranges::find(rows, instanceID, &InstanceEntry::instanceID);
    return found == rows.end() ? nullptr : *found;
}

// An instance that has no row in the list is passed over without effect.
void Main::RemoveInstanceFromList(int instanceID, RowList list) {
    if (InstanceEntry* row = FindInstanceInList(instanceID, list)) list.Remove(row);
}
