#pragma once

#include <QPointer>

#include "engine/widgets/widget.h"

class Picture;

// A row of the host's lobby pictures: a thumbnail of the picture at an address. A tap makes it the lobby's picture.
class ImageEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_PART(Picture, image, "engine/widgets/picture.h")
    SCENE_WIDGET(Element, selectionOverlay)
    SCENE_WIDGET(Label, addressText)

    // The one row marked as the lobby's picture, on this screen.
    static inline QPointer<ImageEntry> selectedImageEntry;

    void Init(const QString& imageUrl, bool selected);
    // Marks this row alone; with sendMessage, asks for its picture to become the lobby's.
    void Select(bool sendMessage);
    void Deselect();
    // Whether the thumbnail has come. The picture fits itself into its box.
    bool FinishLoad() const;
    const QString& Url() const { return url; }

public slots:
    void OnClick() { Select(true); }
    void OnClick_Delete();

private:
    QString url;
};
