/*
 * Clears the picture and reads it anew in the background when the path or pixel size changes.
 */
#include "ui/file_thumbnail.h"

#include <QImageReader>

#include "engine/core/background.h"
#include "ui/picture_reading.h"

namespace {

QImage ReadSmall(const QString& path, int pixels) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = UprightSize(reader);
    if (!size.isValid() || std::max(size.width(), size.height()) <= pixels) return reader.read();
    // Expanding brings the shorter side to the given pixels: 4000 x 3000 at 200 is read as 266 x
    // 200.
    return ReadScaled(reader, size.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
}

}  // namespace

void FileThumbnail::SetPath(const QString& value) {
    if (std::exchange(path, value) != value) Reload();
}

void FileThumbnail::SetPixels(int value) {
    if (std::exchange(pixels, value) != value) Reload();
}

void FileThumbnail::Reload() {
    SetImage({});
    if (path.isEmpty() || pixels <= 0) return;
    // Copies are captured, as the members may change during the read.
    Load(InBackground([file = path, pixels = pixels] { return ReadSmall(file, pixels); }));
}
