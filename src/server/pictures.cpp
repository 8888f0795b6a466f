#include "server/pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include "server/files.h"

namespace server {
namespace {

constexpr int MAX_IMAGE_SIDE = 2000;
constexpr int MAX_THUMBNAIL_SIDE = 480;
constexpr int JPEG_QUALITY = 90;

// The format is named so that outside input never reaches any other image plug-in.
QImage Decode(std::string_view file, int64_t maxPixels) {
    // Read in place: a copy would double what an upload holds.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(file.data(), static_cast<int>(file.size())));
    QImageReader reader(&buffer, file.starts_with("\x89PNG") ? "png" : "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    return !size.isEmpty() && int64_t{size.width()} * size.height() <= maxPixels ? reader.read() : QImage();
}

QImage Shrink(const QImage& image, int maxSide) {
    if (image.width() <= maxSide && image.height() <= maxSide) return image;
    const QSize size = image.size().scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo({1, 1});
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Only the pixels survive: in sRGB, and on white where they were transparent.
QImage Flatten(QImage image) {
    image.convertTo(QImage::Format_ARGB32);
    if (image.colorSpace().isValid()) image.convertToColorSpace(QColorSpace::SRgb);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(flat.rect(), image);
    return flat;
}

std::string Encode(const QImage& image) {
    QBuffer buffer;
    if (!image.save(&buffer, "jpeg", JPEG_QUALITY)) throw std::runtime_error("cannot encode a JPEG file");
    return buffer.data().toStdString();
}

std::filesystem::path FileName(int puzzleID) { return std::to_string(puzzleID) + ".jpg"; }

}  // namespace

std::optional<Picture> PreparePicture(std::string_view file, int64_t maxPixels) {
    const QImage decoded = Decode(file, maxPixels);
    if (decoded.isNull()) return std::nullopt;
    const QImage image = Flatten(Shrink(decoded, MAX_IMAGE_SIDE));
    return Picture{image.width(), image.height(), Encode(image), Encode(Shrink(image, MAX_THUMBNAIL_SIDE))};
}

void SavePuzzlePicture(const std::filesystem::path& dataDirectory, int puzzleID, const Picture& picture) {
    SaveFile(dataDirectory / IMAGES_DIRECTORY / FileName(puzzleID), picture.image);
    SaveFile(dataDirectory / THUMBNAILS_DIRECTORY / FileName(puzzleID), picture.thumbnail);
}

void DeletePuzzlePicture(const std::filesystem::path& dataDirectory, int puzzleID) {
    std::filesystem::remove(dataDirectory / IMAGES_DIRECTORY / FileName(puzzleID));
    std::filesystem::remove(dataDirectory / THUMBNAILS_DIRECTORY / FileName(puzzleID));
}

}  // namespace server
