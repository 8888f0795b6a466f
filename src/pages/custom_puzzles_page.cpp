// A picture reaches the page by one of two roads: a phone's gallery reports it loaded, with how it is stored, and a
// desktop's file dialog gives a path, which the page reads itself, turning it upright as its metadata says. Both end
// in ProcessLoadedImage. Decoding, scaling and encoding run on other threads, behind the progress overlay.
#include "pages/custom_puzzles_page.h"

#include <ranges>

#include "app/main.h"
#include "engine/core/background.h"
#include "engine/core/log.h"
#include "engine/widgets/picture.h"
#include "net/api.h"
#include "pages/custom_pictures.h"
#include "pages/library_entry.h"

namespace {

const char* TrueOrFalse(bool flag) { return flag ? "True" : "False"; }

}  // namespace

// Tasks come back to the page after their waits and the picker holds a bare pointer to it, so both
// ties are cut before the members go.
CustomPuzzlesPage::~CustomPuzzlesPage() {
    StopTasks();
    ImagePicker::Current()->Unsubscribe(this);
}

// Coming from the Puzzle, Workshop or Start page, the base class's step is left out; the steps
// after it run either way.
void CustomPuzzlesPage::OnEnable() {
    const Main::Page leaving = Main::instance->page;
    if (leaving != Main::Page::Puzzle && leaving != Main::Page::Workshop && leaving != Main::Page::Start) {
        SubPage::OnEnable();
    }
    // Each showing begins at the add panel, even if a picture was waiting for its title when the
    // page was left.
    ShowPanels(false);
    ImagePicker::Current()->CheckStoragePermission();
    // Subscribed at the first showing and kept until the destructor, so reports also reach a
    // hidden page; that is why each handler asks IsActive() first.
    if (!std::exchange(subscribed, true)) ImagePicker::Current()->Subscribe(this);
}

void CustomPuzzlesPage::ShowPanels(bool submitting) {
    addPuzzlePanel.Show(!submitting);
    submitPuzzlePanel.Show(submitting);
}

// ---- The list ----

std::vector<PuzzlePtr> CustomPuzzlesPage::OwnPuzzles() const {
    Main& main = *Main::instance;
    // This reorders Main's own list, not a copy; `const` covers only the page.
    std::ranges::sort(main.custom_puzzle_info_list, std::greater(), &PuzzleInfo::creation_time);
    std::vector<PuzzlePtr> own;
    for (const PuzzlePtr& puzzle : main.custom_puzzle_info_list) {
        if (puzzle->custom_creator_id == main.userID && !puzzle->removed) own.push_back(puzzle);
    }
    return own;
}

void CustomPuzzlesPage::Populate() {
    Main::ClearList(customPuzzlesContent);
    const std::vector<PuzzlePtr> own = OwnPuzzles();
    for (const PuzzlePtr& puzzle : own | std::views::take(INITIAL_LIST_SIZE)) AddEntry(puzzle, false);
    // With 4 puzzles of their own the user sees no button for more; with 5, four rows and the
    // button.
    showMorePanel.Show(std::ssize(own) > INITIAL_LIST_SIZE);
    ShowOnlyPopulatedLists();
}

void CustomPuzzlesPage::ShowMore() {
    const std::vector<PuzzlePtr> own = OwnPuzzles();
    const int shown = customPuzzlesContent.Count();
    // The rows already shown stand for the front of the list, so their count tells how many to
    // skip. That holds only while rows and records change together, as they do on upload and
    // deletion. With 15 puzzles and 4 rows, this adds 8, and the next call the last 3.
    for (const PuzzlePtr& puzzle : own | std::views::drop(shown) | std::views::take(LIST_INCREASE_AMOUNT)) {
        AddEntry(puzzle, false);
    }
    // `shown` is the count before this batch: 15 > 4 + 8 keeps the button, 15 > 12 + 8 hides it.
    showMorePanel.Show(std::ssize(own) > shown + LIST_INCREASE_AMOUNT);
}

void CustomPuzzlesPage::AddEntry(const PuzzlePtr& puzzle, bool addAtTop) {
    customPuzzlesContent.Add<LibraryEntry>(tileTemplate, addAtTop ? 0 : -1)->Init(puzzle, false);
}

void CustomPuzzlesPage::RemoveEntry(int puzzleID) {
    // Held in a local so that the iterator found below stays valid. A puzzle that has no row yet,
    // being further down than what is shown, is passed over.
    const auto tiles = customPuzzlesContent.Rows<LibraryEntry>();
    const auto found = std::ranges::find(tiles, puzzleID, &LibraryEntry::puzzleID);
    if (found != tiles.end()) customPuzzlesContent.Remove(*found);
}

void CustomPuzzlesPage::ShowOnlyPopulatedLists() { customPuzzlesPanel.Show(customPuzzlesContent.Count() > 0); }

// ---- Picking ----

void CustomPuzzlesPage::OnClick_AddPuzzle() {
    ImagePicker& picker = *ImagePicker::Current();
    // The gallery answers through the listener methods, the file dialog through `chosen`.
    if (picker.HasGallery()) return picker.OpenGallery();
    picker.BrowseForFile(
        this, {.title = Tr("Custom Puzzles Page/choose_picture"),
               .nameFilters = {Tr("Custom Puzzles Page/pictures") + " (*.jpg *.jpeg *.png *.webp *.bmp *.gif)",
                               Tr("Custom Puzzles Page/all_files") + " (*)"},
               .chosen = [page = QPointer(this)](const QString& path) {
                   // The dialog can outlive the page, in which case the QPointer is null; an
                   // answer for a page that was left is dropped.
                   if (page && page->IsActive()) page->FileBrowserImageSelected(path);
               }});
}

void CustomPuzzlesPage::OnImageSelect(const QString& /*path*/, int /*orientation*/) {
    // Kept in a member since the wait ends in another call: OnImageLoad(), OnError() or, if the
    // user leaves, OnDisable().
    if (IsActive()) pickerOverlay.emplace(Main::instance->progressOverlay);
}

void CustomPuzzlesPage::OnImageLoad(const QString& /*path*/, const QImage& image, int orientation) {
    if (!IsActive()) return;
    pickedImage = image;
    // The gallery's picture arrives at its full size here, so both values describe the same image,
    // unlike on the dialog's road.
    pickedSize = image.size();
    ProcessLoadedImage(QuarterTurnsUpright(orientation));
}

void CustomPuzzlesPage::OnError(const QString& message) {
    if (!IsActive()) return;
    pickerOverlay.reset();
    // An empty message only takes the overlay away.
    if (!message.isEmpty()) Requestor::ShowMessage(Tr("Messages/unknown_error") + ' ' + message);
}

void CustomPuzzlesPage::FileBrowserImageSelected(const QString& path) {
    Log("Image path: ", path);
    // An earlier picture still being read or scaled must not finish after this one and take its
    // place.
    preparing.Stop();
    preparing = StartTask(AttemptLoadImage(path));
}

Task CustomPuzzlesPage::AttemptLoadImage(QString path) {
    pickerOverlay.emplace(Main::instance->progressOverlay);
    // What was picked before must not stand in for a file that turns out not to be a picture.
    const PickedPicture picked = co_await InBackground([path] { return ReadPicture(path, MAX_DIM); });
    pickedImage = picked.image;
    pickedSize = picked.size;
    ProcessLoadedImage(0);
}

// Where both roads meet. The sides are checked before any turning, which is fine because the same
// limits hold for width and height.
void CustomPuzzlesPage::ProcessLoadedImage(int quarterTurns) {
    pickerOverlay.reset();
    if (pickedImage.isNull()) return Requestor::ShowMessage(Tr("Messages/custom_puzzle_image_error"));
    // Judged by the whole picture, not by the decoded copy: one of 8000 by 1000 passes on its
    // height of 1000, though its copy was scaled down to fit MAX_DIM. One of 399 by 2000 is
    // refused.
    if (pickedSize.width() < MIN_DIM || pickedSize.height() < MIN_DIM) {
        return Requestor::ShowMessage(
            Tr("Messages/custom_puzzle_image_too_small", {{"MIN_DIM", QString::number(MIN_DIM)}}));
    }
    // On the dialog's road `preparing` is the task that is making this very call, so the call must
    // stay the last step of AttemptLoadImage().
    preparing.Stop();
    // The picture is moved out of the member, so the page does not hold on to it once the task is
    // done. The size is the one before the turn, as PrepareForUpload() scales first.
    preparing = StartTask(ScaleAndTurn(std::exchange(pickedImage, {}), UploadSize(pickedSize, MAX_DIM), quarterTurns));
}

// The parameters are taken by value because they must last across the wait, and the work on the
// other thread gets its own copies of them.
Task CustomPuzzlesPage::ScaleAndTurn(QImage picked, QSize size, int quarterTurns) {
    const ProgressOverlay::Showing busy(Main::instance->progressOverlay);
    thumbnailImage->SetImage(
        co_await InBackground([picked, size, quarterTurns] { return PrepareForUpload(picked, size, quarterTurns); }));
    // Only now, with the new picture in the preview, may the user title and send it.
    ShowPanels(true);
}

void CustomPuzzlesPage::OnClick_RotateClockwise() {
    // The picture itself is turned, not just its display, since SubmitCustomPuzzle() encodes what
    // the preview holds.
    thumbnailImage->SetImage(Main::RotateTexture(thumbnailImage->Image(), true));
}

void CustomPuzzlesPage::OnClick_RotateCounterClockwise() {
    thumbnailImage->SetImage(Main::RotateTexture(thumbnailImage->Image(), false));
}

void CustomPuzzlesPage::OnClick_Cancel() {
    ShowPanels(false);
    titleInput.SetText({});
}

// ---- Uploading ----

void CustomPuzzlesPage::OnClick_Submit() {
    // Sent as typed: a title of blanks is still a title.
    const QString title = titleInput.Text();
    if (title.isEmpty()) return Requestor::ShowMessage(Tr("Messages/custom_puzzle_enter_title"));
    StartTask(SubmitCustomPuzzle(title));
}

Task CustomPuzzlesPage::SubmitCustomPuzzle(QString title) {
    const ProgressOverlay::Showing uploading(Main::instance->progressOverlay);
    uploading.DisplayProgress(0);
    // The image is captured on this thread before the work moves to another, so the encoder never
    // touches the widget.
    const QByteArray png = co_await InBackground([image = thumbnailImage->Image()] { return EncodePng(image); });
    const ApiReply reply = co_await Api::Upload(
        "upload_custom_puzzle", {{"title", title}, FormField::File("imageUpload", png, "image.png", "image/png")},
        {.logPrefix = ApiOptions::LOG_RESULT,
         .identifiers = ApiOptions::Identifiers::FirstUnlessEmpty,
         .onUploadProgress = [&uploading](float sent) { uploading.DisplayProgress(sent); }});

    if (!reply.arrived) {
        Log("isNetworkError: ", TrueOrFalse(reply.web.isNetworkError),
            ", isHttpError: ", TrueOrFalse(reply.web.isHttpError), ", result length: ", reply.web.body.size(),
            ", result: ", QString::fromUtf8(reply.web.body));
    }
    // A failure at either check leaves the submit panel, picture and title in place, so that the
    // user can send again.
    if (!reply.ParsedOrExplain()) co_return;
    if (!reply.SucceededOrExplain({}, "Messages/custom_puzzle_image_error")) co_return;

    const PuzzlePtr puzzle = Main::instance->RecordPuzzleInfo(PuzzleInfo(reply["puzzle"]));
    ShowPanels(false);
    titleInput.SetText({});
    // A new upload is the newest, so the top row keeps the order of OwnPuzzles().
    AddEntry(puzzle, true);
    ShowOnlyPopulatedLists();
}

// ---- Deleting ----

void CustomPuzzlesPage::OnClick_Delete(int puzzleID) {
    // The puzzle's ID travels with the question and comes back as `data` in RequestorResponse().
    Requestor::Activate(CONFIRM_DELETE, puzzleID, this, Tr("Custom Puzzles Page/confirm_remove_custom_puzzle"),
                        Tr("General/yes"), Tr("General/no"));
}

void CustomPuzzlesPage::RequestorResponse(int task, int data, Requestor::RequestorButton result) {
    if (task == CONFIRM_DELETE && result == Requestor::LeftButton) StartTask(DeleteCustomPuzzle(data));
}

Task CustomPuzzlesPage::DeleteCustomPuzzle(int puzzleID) {
    const ApiReply reply = co_await Api::Get("delete_custom_puzzle", {{"puzzle_id", puzzleID}});
    if (!reply.SucceededOrExplain({{"puzzle_not_found", "Messages/puzzle_not_found"}}, Fallback::ErrorCode)) co_return;
    // The record stays in Main's list and is only marked, which makes OwnPuzzles() pass it over.
    // The row goes in the same step, so that ShowMore() still counts right.
    if (const PuzzlePtr puzzle = Main::instance->GetPuzzleInfo(puzzleID)) puzzle->removed = true;
    RemoveEntry(puzzleID);
    ShowOnlyPopulatedLists();
}
