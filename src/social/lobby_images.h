// The lobby's picture, which every member of a workshop sees in a view that pans and zooms, and the host's list of
// candidate pictures, each a web address. The host adds addresses by typing them or by uploading a picture to the
// service, which answers with the stored picture's address. A tap on a row makes its picture the lobby's, on every
// screen once the group event comes back. An address reaches the service's list only once its picture has loaded.
#pragma once

#include "app/screen_layout.h"
#include "engine/platform/image_picker.h"
#include "ui/click_responder.h"
#include "ui/progress_overlay.h"
#include "ui/requestor.h"

class ImageEntry;
class Json;
class Picture;
class ZoomRect;

// The size at which a picture is uploaded: its own, unless a side is longer than the longest allowed.
QSize UploadedImageSize(QSize size);

class LobbyImages : public Widget,
                    public RequestorListener,
                    public ClickResponderListener,
                    public ResolutionChangedListener,
                    public ImagePicker::Listener {
    Q_OBJECT
    QML_ELEMENT

public:
    enum RequestorTasks { REMOVE_IMAGE_URL = 1 };

    static constexpr int MIN_DIM = 1;
    static constexpr int MAX_DIM = 2000;
    static constexpr double LOAD_WAIT = 20;
    static constexpr double LOAD_CHECK_PERIOD = 0.5;

    static inline LobbyImages* instance = nullptr;

    // The host's list.
    SCENE_WIDGET(RowList, imagesContent)
    SCENE_REF(QQmlComponent, imageEntryTemplate)
    SCENE_WIDGET(InputField, addImageURLInput)
    SCENE_WIDGET(Element, imagesEmptyMessage)
    // The lobby's view.
    SCENE_PART(Picture, lobbyImage, "engine/widgets/picture.h")
    SCENE_PART(ZoomRect, zoomRect, "ui/zoom_rect.h")
    SCENE_REF(ClickResponder, clickResponder)
    // While the workshop has a lobby picture, whether or not it has come.
    VIEW_STATE(bool, hasLobbyImage, false)

    LobbyImages() { instance = this; }
    ~LobbyImages() override;

    // For the workshop just joined: the host's rows, and everyone's lobby picture.
    void Init();

    void AddImageEntry(const QString& url, bool alertOnFail, bool updateServer);
    // A tap on a row.
    void LobbyImageSelected(const QString& url);
    // A row's delete button.
    void LobbyImageRemove(const QString& url);
    void SetCurImageURLEventReceived(const Json& event);
    void ShowLobbyImage();
    // The path that the desktop's file browser gives.
    void FileBrowserImageSelected(const QString& path);

    void RequestorResponse(int task, int data, Requestor::RequestorButton result) override;
    void ClickHandler(const PointerEvent&) override {}
    void DoubleClickHandler(const PointerEvent& event) override;
    void ResolutionChanged() override;
    void OnImageSelect(const QString& path, int orientation) override;
    void OnImageLoad(const QString& path, const QImage& picture, int orientation) override;
    void OnError(const QString& message) override;

public slots:
    void OnClick_AddImage();
    void OnClick_UploadImage();

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    Task FinishLoadImage(QString url, QPointer<ImageEntry> row, bool alertOnFail, bool updateServer);
    Task SetLobbyImage(QString url);
    Task RemoveImageURL(QString url);
    Task DisplayLobbyImage(QString url);
    TaskOf<QImage> DownloadLobbyImage(QString url);
    Task AttemptUploadImage(QString path);
    // `quarterTurns` clockwise make the picture upright.
    Task UploadImage(QImage picture, int quarterTurns);
    Task DefaultViewNextFrame();
    void UpdateEmptyMessage();

    QString imageURLToRemove;
    QString shownImageURL;  // Whose display began last.
    bool displayEnded = true;
    TaskHandle lobbyImageDisplay;
    TaskHandle lobbyImageDownload;
    std::optional<ProgressOverlay::Showing> pickerOverlay;  // From the gallery's choice to its picture.
    bool subscribed = false;
};
