/*
 * Fills a puzzle's tile and hands its clicks on to Main and the pages. Init keeps the record that
 * the thumbnail and the artist click read later, so it must run before either of them.
 */
#include "pages/library_entry.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "pages/custom_puzzles_page.h"
#include "pages/library_page.h"

void LibraryEntry::Init(const PuzzlePtr& puzzle, bool displayArtist) {
    puzzleInfo = puzzle;
    puzzleID = puzzle->id;
    titleText = puzzle->title;
    artistText = displayArtist ? puzzle->artist : QString();
    // Only the user who created a custom puzzle can delete its tile.
    canDelete = puzzle->custom_creator_id == Main::instance->userID;
    aspectRatio = puzzle->AspectRatio();
    hasContents = inView;
}

void LibraryEntry::SetInView(bool nowInView) {
    inView = nowInView;
    // SetInView may come before Init, as in LibraryPage::AddItems. Without a record the tile stays
    // bare, and Init then applies the inView set here.
    hasContents = inView && puzzleInfo;
}

void LibraryEntry::DisplayThumbnail(Picture* thumbnailImage) {
    Main::LoadOrDownloadToImage(Main::instance->ThumbnailPath(puzzleID), thumbnailImage, puzzleInfo->image_version);
}

void LibraryEntry::OnClick_Play() { Main::instance->OpenStartPage(puzzleID); }

void LibraryEntry::OnClick_Delete() {
    Log("OnClick_Delete() for ", puzzleID);
    CustomPuzzlesPage::instance->OnClick_Delete(puzzleID);
}

void LibraryEntry::OnClick_Artist() { LibraryPage::instance->DisplayArtistPuzzles(puzzleInfo->artist); }
