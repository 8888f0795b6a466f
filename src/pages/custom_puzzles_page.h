#pragma once

#include <optional>

#include "engine/platform/image_picker.h"
#include "net/records.h"
#include "ui/progress_overlay.h"
#include "ui/requestor.h"
#include "ui/sub_page.h"

class Picture;

// Puzzles made from the user's own pictures, the newest first. A picture is checked, scaled down, turned upright,
// shown for the user to turn further and to title, and then uploaded; the service makes the puzzle of it.
class CustomPuzzlesPage : public SubPage, public RequestorListener, public ImagePicker::Listener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { CONFIRM_DELETE };

    static constexpr int INITIAL_LIST_SIZE = 4;
    static constexpr int LIST_INCREASE_AMOUNT = 8;
    static constexpr double THUMBNAIL_IMAGE_WIDTH = 420.0;  // In canvas units.
    static constexpr int MIN_DIM = 400;
    static constexpr int MAX_DIM = 2000;

    static inline CustomPuzzlesPage* instance = nullptr;

    SCENE_WIDGET(Element, addPuzzlePanel)
    SCENE_WIDGET(Element, submitPuzzlePanel)
    SCENE_WIDGET(Element, customPuzzlesPanel)
    SCENE_WIDGET(Element, showMorePanel)
    SCENE_WIDGET(RowList, customPuzzlesContent)
    SCENE_REF(QQmlComponent, tileTemplate)
    // The picture in it is the one that is uploaded.
    SCENE_PART(Picture, thumbnailImage, "engine/widgets/picture.h")
    SCENE_WIDGET(InputField, titleInput)
    // The preview's height follows the picture's shape.
    Q_PROPERTY(double thumbnailImageWidth READ ThumbnailImageWidth CONSTANT)

    CustomPuzzlesPage() { instance = this; }
    ~CustomPuzzlesPage() override;

    void Populate();
    void AddEntry(const PuzzlePtr& puzzle, bool addAtTop);
    void RemoveEntry(int puzzleID);
    void ShowOnlyPopulatedLists();

    // The gallery's reports. They count only while the page is shown.
    void OnImageSelect(const QString& path, int orientation) override;
    void OnImageLoad(const QString& path, const QImage& image, int orientation) override;
    void OnError(const QString& message) override;
    // The file dialog's answer.
    void FileBrowserImageSelected(const QString& path);

    void OnClick_Delete(int puzzleID);
    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;

    double ThumbnailImageWidth() const { return THUMBNAIL_IMAGE_WIDTH; }

public slots:
    void ShowMore();
    void OnClick_AddPuzzle();
    void OnClick_RotateClockwise();
    void OnClick_RotateCounterClockwise();
    void OnClick_Submit();
    void OnClick_Cancel();

protected:
    void OnEnable() override;
    void OnDisable() override { pickerOverlay.reset(); }

private:
    // The user's own puzzles that are not deleted, the newest first.
    std::vector<PuzzlePtr> OwnPuzzles() const;
    void ShowPanels(bool submitting);

    Task AttemptLoadImage(QString path);
    // `quarterTurns` clockwise make the picture upright.
    void ProcessLoadedImage(int quarterTurns);
    Task ScaleAndTurn(QImage picked, QSize size, int quarterTurns);
    Task SubmitCustomPuzzle(QString title);
    Task DeleteCustomPuzzle(int puzzleID);

    bool subscribed = false;
    QImage pickedImage;  // As it came, before it is checked.
    QSize pickedSize;    // Of the picture that it shows, which may have been larger.
    // From the gallery's pick to its picture.
    std::optional<ProgressOverlay::Showing> pickerOverlay;
    TaskHandle preparing;
};
