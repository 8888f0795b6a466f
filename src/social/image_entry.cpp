/*
 * Selecting a row unmarks the one before it, which the shared selectedImageEntry remembers, while
 * taps and deletions are handed on to LobbyImages by address.
 */
#include "social/image_entry.h"

#include "engine/widgets/picture.h"
#include "net/image_cache.h"
#include "social/lobby_images.h"

void ImageEntry::Init(const QString& imageUrl, bool selected) {
    url = imageUrl;
    addressText.SetText(url);
    ImageCache::DownloadURLToImage(url, image);
    if (selected) {
        // No message here: the row only reflects a picture that the lobby already has.
        Select(false);
    } else {
        Deselect();
    }
}

void ImageEntry::Select(bool sendMessage) {
    if (selectedImageEntry && selectedImageEntry != this) selectedImageEntry->Deselect();
    selectionOverlay.Show();
    selectedImageEntry = this;
    if (sendMessage) LobbyImages::instance->LobbyImageSelected(url);
}

void ImageEntry::Deselect() { selectionOverlay.Hide(); }

bool ImageEntry::FinishLoad() const { return image->HasImage(); }

void ImageEntry::OnClick_Delete() { LobbyImages::instance->LobbyImageRemove(url); }
