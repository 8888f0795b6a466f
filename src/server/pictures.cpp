#include "server/pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "server/files.h"

namespace server {
namespace {

constexpr int MAX_IMAGE_SIDE = 2000;
constexpr int MAX_THUMBNAIL_SIDE = 480;
constexpr int JPEG_QUALITY = 90;
// A camera writes one scan, or about ten when it writes a progressive file. The decoder makes a pass over the whole
// picture for each, so a file of a few hundred kilobytes with thousands of them would keep it busy for minutes; at
// this bound a picture of the largest size takes a few seconds.
constexpr size_t MAX_JPEG_SCANS = 100;

constexpr uint8_t MARKER = 0xFF;
constexpr uint8_t STUFFED_ZERO = 0x00;
constexpr uint8_t START_OF_IMAGE = 0xD8;
constexpr uint8_t END_OF_IMAGE = 0xD9;
constexpr uint8_t START_OF_SCAN = 0xDA;

// Restarts, the start of the image and the temporary marker carry no length.
bool StandsAlone(uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= START_OF_IMAGE); }

// The position of the next marker's code. Like the decoder, this passes over anything else: the coded data of a scan,
// stray bytes, fill bytes and stuffed zeros.
size_t NextMarker(std::string_view file, size_t at) {
    while (true) {
        at = file.find(static_cast<char>(MARKER), at);
        if (at == file.npos) return file.size();
        while (++at < file.size() && static_cast<uint8_t>(file[at]) == MARKER) continue;
        if (at == file.size() || static_cast<uint8_t>(file[at]) != STUFFED_ZERO) return at;
    }
}

// The format is named so that outside input never reaches any other image plug-in.
QImage Decode(std::string_view file, int64_t maxPixels) {
    if (CountJpegScans(file) > MAX_JPEG_SCANS) return {};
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
    // Smoothed in its own format, a picture of one bit or a palette would come out as grey dither.
    const bool fewColours = image.depth() < 8 || image.format() == QImage::Format_Indexed8;
    const QImage full =
        fewColours ? image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                   : image;
    return full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

size_t CountJpegScans(std::string_view file) {
    if (!file.starts_with("\xFF\xD8")) return 0;
    size_t scans = 0;
    for (size_t at = NextMarker(file, 2); at < file.size(); at = NextMarker(file, at)) {
        const auto code = static_cast<uint8_t>(file[at++]);
        if (code == END_OF_IMAGE || at + 2 > file.size()) break;
        if (StandsAlone(code)) continue;
        if (code == START_OF_SCAN) ++scans;
        // The length counts its own two bytes; the decoder passes over a shorter one as if it did.
        const size_t length = static_cast<uint8_t>(file[at]) << 8 | static_cast<uint8_t>(file[at + 1]);
        at += std::max<size_t>(length, 2);
    }
    return scans;
}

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
