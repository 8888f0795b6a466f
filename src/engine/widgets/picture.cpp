/*
 * Turns an image into a textured scene graph node. SetImage marks the texture stale and requests a
 * repaint, and updatePaintNode then builds a new node; a change of size alone keeps the texture
 * and only moves the rectangles.
 */
#include "engine/widgets/picture.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace {

// The largest rectangle of the given shape that fits: a square within 200 x 100 becomes 100 x 100
// at (50, 0).
QRectF CentredWithin(QSizeF outer, QSizeF shape) {
    const QSizeF inner = shape.scaled(outer, Qt::KeepAspectRatio);
    return {QPointF(outer.width() - inner.width(), outer.height() - inner.height()) / 2, inner};
}

}  // namespace

Picture::Picture() { setFlag(ItemHasContents); }

void Picture::Load(TaskOf<QImage> source) {
    loading.Stop();
    loading = loader.StartTask(AwaitImage(std::move(source)));
}

Task Picture::AwaitImage(TaskOf<QImage> source) {
    if (const QImage loaded = co_await source; !loaded.isNull()) SetImage(loaded);
}

void Picture::SetImage(QImage newImage) {
    // Ends a load begun earlier, whose image would otherwise replace this one.
    loading.Stop();
    image = std::move(newImage);
    textureIsStale = true;
    emit ImageChanged();
    emit PaintedRectChanged();
    update();
}

QRectF Picture::PaintedRect() const {
    return crop || !HasImage() ? boundingRect() : CentredWithin(size(), image.size());
}

void Picture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    Widget::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    emit PaintedRectChanged();
    update();
}

QSGNode* Picture::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    // The node owns its texture, so deleting it frees both. An item without area drops them too,
    // and they are made again once it has a size.
    if (std::exchange(textureIsStale, false) || size().isEmpty()) delete std::exchange(node, nullptr);
    if (!HasImage() || size().isEmpty()) return nullptr;

    if (!node) {
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(image, QQuickWindow::TextureHasMipmaps));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        node->setMipmapFiltering(QSGTexture::Linear);
    }
    // The texture is smaller than the image when the graphics device cannot hold it whole.
    const QSizeF textureSize = node->texture()->textureSize();
    node->setRect(PaintedRect());
    // Cropping cuts the texture to the item's shape: for a square item, a 400 x 100 texture shows
    // its middle 100 x 100, from x = 150.
    node->setSourceRect(crop ? CentredWithin(textureSize, size()) : QRectF(QPointF(), textureSize));
    return node;
}
