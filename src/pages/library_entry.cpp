#include "pages/library_entry.h"

#include "app/main.h"
#include "pages/library_page.h"

void LibraryEntry::Init(const PuzzlePtr& puzzle, bool displayArtist) {
    puzzleInfo = puzzle;
    puzzleID = puzzle->id;
    titleText.SetText(puzzle->title);
    artistButton.ShowText(displayArtist ? puzzle->artist : QString());
    deleteButton.Show(puzzle->custom_creator_id == Main::instance->userID);
    aspectRatio = puzzle->AspectRatio();
    if (inView) DisplayThumbnail();
}

void LibraryEntry::SetInView(bool nowInView) {
    if (inView == nowInView) return;
    inView = nowInView;
    if (nowInView) {
        DisplayThumbnail();
    } else {
        thumbnailImage->SetImage({});
    }
}

void LibraryEntry::DisplayThumbnail() {
    if (!puzzleInfo) return;
    Main::LoadOrDownloadToImage(Main::instance->ThumbnailPath(puzzleID), thumbnailImage, puzzleInfo->image_version);
}

void LibraryEntry::OnClick_Play() { Main::instance->OpenStartPage(puzzleID); }

void LibraryEntry::OnClick_Artist() { LibraryPage::instance->DisplayArtistPuzzles(puzzleInfo->artist); }
