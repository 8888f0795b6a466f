/*
 * Runs the host's list of candidate pictures and the one picture that the whole lobby sees. A new
 * row, typed or uploaded, waits for its thumbnail before its address goes to the service through
 * ModifyWorkshop. Choosing a picture goes to the service first and then to the group, and the
 * returning event sets cur_image_url and starts the display. Displays replace one another:
 * ShowLobbyImage stops the running one and its download before it starts the next. Most work runs
 * in tasks that wait, so they check again afterwards for rows or a workshop that may have gone.
 */
#include "social/lobby_images.h"

#include <QFile>

#include "app/main.h"
#include "engine/core/background.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/widgets/picture.h"
#include "net/api.h"
#include "net/relay.h"
#include "pages/custom_pictures.h"
#include "social/chat_panel.h"
#include "social/image_entry.h"
#include "social/workshop_page.h"
#include "ui/progress_overlay.h"
#include "ui/zoom_rect.h"

namespace {

// The text "null" counts as no picture, just like an empty address.
bool IsImageURL(const QString& url) { return !url.isEmpty() && url != "null"; }

}  // namespace

// A very thin picture keeps a side of one pixel, so that it can still be drawn.
QSize UploadedImageSize(QSize size) {
    const int longest = LobbyImages::MAX_DIM;
    if (size.width() <= longest && size.height() <= longest) return size;
    // Scales the shorter side in proportion, rounding down: 4000 by 3000 becomes 2000 by 1500. For
    // 5000 by 1 the division gives 0, which is raised to 1. Square pictures take the last line,
    // with the same result for both sides.
    if (size.width() > size.height()) return {longest, std::max(1, size.height() * longest / size.width())};
    return {std::max(1, size.width() * longest / size.height()), longest};
}

// The chat panel lies over every page, the lobby too.
void LobbyImages::OnStart() {
    zoomRect->excludedAreas.append(Main::instance->chatPanel);
    clickResponder->SetListener(this);
    Main::instance->AddResolutionChangedListener(this);
}

LobbyImages::~LobbyImages() {
    // The tasks use this object's members, so they end before those are destroyed.
    StopTasks();
    ImagePicker::Current()->Unsubscribe(this);
}

// A display that leaving the lobby cut short begins again. Items are also shown while the scene is torn down.
void LobbyImages::OnEnable() {
    if (!Main::instance) return;
    // Runs on every showing but subscribes only once, so that one picked picture is not delivered
    // twice.
    if (!std::exchange(subscribed, true)) ImagePicker::Current()->Subscribe(this);
    if (!Main::instance->workshop) return;
    // A finished display of the same address is left alone, and with it the view as the user has
    // panned and zoomed it.
    if (Main::instance->workshop->cur_image_url != shownImageURL || !displayEnded) ShowLobbyImage();
}

void LobbyImages::Init() {
    const Main& main = *Main::instance;
    // Forgotten before the new rows come, so that none of them tries to unmark a row of the
    // earlier list.
    ImageEntry::selectedImageEntry = nullptr;
    Main::ClearList(imagesContent);
    if (main.workshop->host == main.userID) {
        addImageURLInput.SetText({});
        // These addresses come from the workshop's own list, so they are not sent again, and one
        // that fails to load loses its row without a message.
        for (const QString& url : main.workshop->image_urls) AddImageEntry(url, false, false);
    }
    UpdateEmptyMessage();
    ShowLobbyImage();
}

void LobbyImages::UpdateEmptyMessage() { imagesEmptyMessage.Show(imagesContent.Count() == 0); }

// ---- The host's list ----

void LobbyImages::AddImageEntry(const QString& url, bool alertOnFail, bool updateServer) {
    const auto& workshop = Main::instance->workshop;
    auto* row = imagesContent.Add<ImageEntry>(imageEntryTemplate);
    row->Init(url, workshop && url == workshop->cur_image_url);
    StartTask(FinishLoadImage(url, row, alertOnFail, updateServer));
}

// The address is a copy and the row a guarded pointer, because both are used after waits during
// which the row may be deleted.
Task LobbyImages::FinishLoadImage(QString url, QPointer<ImageEntry> row, bool alertOnFail, bool updateServer) {
    // Looks every half second for up to 20 seconds, so about 40 times. The wait comes first, so
    // even a picture that is there at once takes half a second to be accepted.
    for (const double start = Clock::Real(); Clock::Real() - start < LOAD_WAIT;) {
        co_await Seconds(LOAD_CHECK_PERIOD);
        // A row deleted while loading ends the task here, and its address is never added to the
        // service's list.
        if (!row) co_return;
        if (row->FinishLoad()) {
            if (updateServer) co_await WorkshopPage::instance->ModifyWorkshop("add_image_url", -1, url);
            co_return;
        }
    }
    Log("Could not load the picture at ", url);
    if (alertOnFail) Requestor::ShowMessage(Tr("Messages/could_not_load_image"));
    if (row) imagesContent.Remove(row);
    UpdateEmptyMessage();
}

void LobbyImages::OnClick_AddImage() {
    const QString url = addImageURLInput.Text();
    if (url.isEmpty()) return Requestor::ShowMessage(Tr("Messages/enter_image_url"));
    AddImageEntry(url, true, true);
    addImageURLInput.SetText({});
    UpdateEmptyMessage();
}

void LobbyImages::LobbyImageSelected(const QString& url) { StartTask(SetLobbyImage(url)); }

// Every screen, the host's too, changes its picture when the event comes back.
Task LobbyImages::SetLobbyImage(QString url) {
    // If the service does not take the change, the group hears nothing and every screen keeps its
    // picture.
    if (!co_await WorkshopPage::instance->ModifyWorkshop("set_cur_image_url", -1, url)) co_return;
    const auto& workshop = Main::instance->workshop;
    // The user may have left the workshop during the request.
    if (!workshop) co_return;
    const JsonObject event{{"command", RelayedEvent::WORKSHOP_SET_CUR_IMAGE_URL},
                           {"cur_image_url", url},
                           {"sender_user_id", Main::instance->userID}};
    Relay::ToGroup(workshop->id, event.Text(Closing::TrailingComma));
}

void LobbyImages::LobbyImageRemove(const QString& url) {
    // Kept in a member because the dialog hands back only a number.
    imageURLToRemove = url;
    Requestor::Activate(REMOVE_IMAGE_URL, 0, this, Tr("Messages/confirm_remove_image"), Tr("General/yes"),
                        Tr("General/no"));
}

// The lobby keeps its picture, even when that is the one removed.
void LobbyImages::RequestorResponse(int task, int, Requestor::RequestorButton result) {
    if (task != REMOVE_IMAGE_URL || result != Requestor::LeftButton) return;
    for (ImageEntry* row : imagesContent.Rows<ImageEntry>()) {
        // The same address can be added more than once, so the search goes on after a match and
        // removes each row that has it.
        if (row->Url() == imageURLToRemove) imagesContent.Remove(row);
    }
    UpdateEmptyMessage();
    StartTask(RemoveImageURL(imageURLToRemove));
}

Task LobbyImages::RemoveImageURL(QString url) {
    co_await WorkshopPage::instance->ModifyWorkshop("remove_image_url", -1, url);
}

// ---- The lobby's picture ----

void LobbyImages::SetCurImageURLEventReceived(const Json& event) {
    auto& workshop = Main::instance->workshop;
    // Only the host can change the lobby's picture.
    if (!workshop || event["sender_user_id"].Int() != workshop->host) return;
    workshop->cur_image_url = event["cur_image_url"].Text();
    ShowLobbyImage();
}

// Only the newest display counts, so the view ends with the newest address's picture, fitted to it.
void LobbyImages::ShowLobbyImage() {
    // The download is a task of its own, so stopping the display alone would leave it running.
    lobbyImageDisplay.Stop();
    lobbyImageDownload.Stop();
    shownImageURL = Main::instance->workshop ? Main::instance->workshop->cur_image_url : QString();
    displayEnded = false;
    lobbyImageDisplay = StartTask(DisplayLobbyImage(shownImageURL));
}

// The picture is shown together with the view that fits it, so that it never jumps.
Task LobbyImages::DisplayLobbyImage(QString url) {
    lobbyImage->SetImage({});
    hasLobbyImage = IsImageURL(url);
    const QImage picture = IsImageURL(url) ? co_await DownloadLobbyImage(url) : QImage();
    // Set even when no picture came, so that OnEnable does not try a failed address again. A
    // display that was stopped never gets here, and its false value makes OnEnable start it anew.
    displayEnded = true;
    if (picture.isNull()) co_return;
    lobbyImage->SetImage(picture);
    zoomRect->SetContentRefSize({picture.width(), picture.height()});
    zoomRect->SetToDefaultView();
}

// Null when it has not come in time.
TaskOf<QImage> LobbyImages::DownloadLobbyImage(QString url) {
    auto arrived = std::make_shared<QImage>();
    // Takes parameters instead of captures: a coroutine copies its parameters into its frame,
    // while captures would vanish with the lambda when this function ends. The shared image
    // likewise stays valid for the download if the waiting task is stopped first.
    const auto download = [](QString url, std::shared_ptr<QImage> arrived) -> Task {
        *arrived = co_await ImageCache::DownloadURLToTexture(url, ImageCache::NUM_IMAGE_DOWNLOAD_ATTEMPTS);
    };
    lobbyImageDownload = StartTask(download(url, arrived));
    const double deadline = Clock::Real() + LOAD_WAIT;
    // Ends when the download does, or after 20 seconds. A download that is still running then is
    // stopped below, and the image stays null.
    co_await Until([&] { return !lobbyImageDownload.IsRunning() || Clock::Real() > deadline; });
    lobbyImageDownload.Stop();
    if (arrived->isNull()) Log("Could not load the lobby's picture at ", url);
    co_return *arrived;
}

void LobbyImages::DoubleClickHandler(const PointerEvent&) { zoomRect->SetToDefaultView(); }

void LobbyImages::ResolutionChanged() {
    // A hidden lobby needs nothing here.
    if (IsActive() && isEnabled()) StartTask(DefaultViewNextFrame());
}

// By then the view has its new size.
Task LobbyImages::DefaultViewNextFrame() {
    co_await NextFrame();
    zoomRect->ResolutionChanged();
    zoomRect->SetToDefaultView();
}

// ---- Uploading ----

void LobbyImages::OnClick_UploadImage() {
    ImagePicker& picker = *ImagePicker::Current();
    // A gallery answers through the listener methods below, and the file browser through its own
    // callback; both ways end in UploadImage.
    if (picker.HasGallery()) return picker.OpenGallery();
    picker.BrowseForFile(this,
                         {.title = Tr("Workshop Page/choose_image"),
                          .nameFilters = {Tr("Workshop Page/image_files") + " (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"},
                          .chosen = [images = QPointer(this)](const QString& path) {
                              // The choice may come after the widget is gone or the lobby has been
                              // left, and is then ignored.
                              if (images && images->IsActive()) images->FileBrowserImageSelected(path);
                          }});
}

void LobbyImages::OnImageSelect(const QString&, int) {
    // Stays up after this call, until UploadImage or OnError takes it down.
    if (IsActive()) pickerOverlay.emplace(Main::instance->progressOverlay);
}

void LobbyImages::OnImageLoad(const QString&, const QImage& picture, int orientation) {
    if (IsActive()) StartTask(UploadImage(picture, QuarterTurnsUpright(orientation)));
}

void LobbyImages::OnError(const QString& message) {
    if (!IsActive()) return;
    // Taken down before the message is looked at, so an error without a text still ends the
    // overlay, just without a dialog.
    pickerOverlay.reset();
    if (!message.isEmpty()) Requestor::ShowMessage(Tr("Messages/unknown_error") + " " + message);
}

void LobbyImages::FileBrowserImageSelected(const QString& path) {
    Log("Image path: ", path);
    StartTask(AttemptUploadImage(path));
}

Task LobbyImages::AttemptUploadImage(QString path) {
    if (!QFile::exists(path)) co_return;
    // A file that is there but no picture is explained, rather than passed over in silence.
    const QImage picture = co_await ImageCache::LoadTexture2D(path);
    co_await UploadImage(picture, 0);
}

Task LobbyImages::UploadImage(QImage picture, int quarterTurns) {
    // Comes before the checks, so that each early return also leaves the picker's overlay closed.
    pickerOverlay.reset();
    if (picture.isNull()) {
        Requestor::ShowMessage(Tr("Messages/custom_puzzle_image_error"));
        co_return;
    }
    if (picture.width() < MIN_DIM || picture.height() < MIN_DIM) {
        Requestor::ShowMessage(Tr("Messages/custom_puzzle_image_too_small", {{"MIN_DIM", MIN_DIM}}));
        co_return;
    }
    const auto& workshop = Main::instance->workshop;
    if (!workshop) co_return;
    // Copied now, because the workshop may be closed or replaced while the picture is being
    // encoded.
    const int workshopID = workshop->id;

    // Lives as long as this task, so it covers both the encoding and the upload and goes away on
    // each way out. The progress callback refers to it.
    const ProgressOverlay::Showing overlay(Main::instance->progressOverlay);
    const QSize size = UploadedImageSize(picture.size());
    // The work captures copies, so it shares no variables with this task while it runs in the
    // background.
    const QByteArray png = co_await InBackground(
        [picture, size, quarterTurns] { return EncodePng(PrepareForUpload(picture, size, quarterTurns)); });
    const ApiReply reply = co_await Api::Upload(
        "upload_workshop_image",
        {{"workshop_id", workshopID}, FormField::File("imageUpload", png, "image.png", "image/png")},
        {.logPrefix = ApiOptions::LOG_RESULT,
         .identifiers = ApiOptions::Identifiers::Last,
         .onUploadProgress = [&overlay](float sent) { overlay.DisplayProgress(sent); }});
    if (!reply.SucceededOrExplain({}, "Messages/error_uploading_image")) co_return;
    // From here an uploaded picture is treated like a typed address: its thumbnail must load
    // before the address joins the service's list, and a failure is reported.
    AddImageEntry(reply["url"].Text(), true, true);
    UpdateEmptyMessage();
}
