#pragma once

#include <QImage>

#include "engine/widgets/widget.h"

// Shows an image that C++ hands it. The image and its texture go with the item.
class Picture : public Widget {
    Q_OBJECT
    Q_PROPERTY(bool hasImage READ HasImage NOTIFY ImageChanged)
    Q_PROPERTY(double aspect READ Aspect NOTIFY ImageChanged)
    Q_PROPERTY(QRectF paintedRect READ PaintedRect NOTIFY PaintedRectChanged)

public:
    // Whether the image fills the item and loses its overhang, or fits within it.
    SCENE_SETTING(bool, crop, false)

    Picture();

    const QImage& Image() const { return image; }
    // A null image empties the picture.
    void SetImage(QImage newImage);
    // Shows the task's image when it comes, unless that is null. Hiding the picture does not end the task, but a later
    // Load or SetImage does, so a slow image never covers a newer one.
    void Load(TaskOf<QImage> source);
    bool IsLoading() const { return loading.IsRunning(); }

    bool HasImage() const { return !image.isNull(); }
    double Aspect() const { return HasImage() ? static_cast<double>(image.width()) / image.height() : 1; }
    QRectF PaintedRect() const;

signals:
    void ImageChanged();
    void PaintedRectChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;

private:
    Task AwaitImage(TaskOf<QImage> source);

    QImage image;
    bool textureIsStale = false;
    Component loader{false};
    TaskHandle loading;
};
