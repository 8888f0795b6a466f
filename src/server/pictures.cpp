#include "server/pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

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

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1A\n";
// A chunk's length, its type, and after its data a checksum.
constexpr size_t PNG_CHUNK_HEAD = 8;
constexpr size_t PNG_CHUNK_CHECKSUM = 4;
// Of the chunks that a decoder need not know, these change how the pixels look or are of a few bytes that writers
// commonly add. Any other, above all text, which the decoder inflates and keeps whole (forty chunks of 8 MB from a
// file of 300 KB), is left out before decoding.
constexpr std::string_view PNG_CHUNKS_KEPT[] = {"tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "pHYs"};
// A colour profile is inflated too, but a real one is far smaller. Each of these chunks may come once only, and only
// the first is kept: the decoder inflates every copy of a profile, and a file of 22 MB with 2,900 of them held a place
// of decoding for over a minute.
constexpr size_t MAX_PNG_PROFILE_BYTES = 1 << 20;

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

uint32_t BigEndian32(std::string_view bytes) {
    uint32_t number = 0;
    for (const char byte : bytes.substr(0, 4)) number = number << 8 | static_cast<uint8_t>(byte);
    return number;
}

// The chunks that the decoder is given, or nothing for a file whose chunks do not fit it. A letter's case in the type
// tells a critical chunk, which the picture needs, from an ancillary one.
std::optional<std::vector<std::string_view>> ChunksToDecode(std::string_view file) {
    std::vector<std::string_view> kept;
    std::array<bool, std::size(PNG_CHUNKS_KEPT)> met{};
    size_t at = PNG_SIGNATURE.size();
    while (at + PNG_CHUNK_HEAD + PNG_CHUNK_CHECKSUM <= file.size()) {
        const size_t length = BigEndian32(file.substr(at));
        const std::string_view type = file.substr(at + 4, 4);
        if (length > file.size() - at - PNG_CHUNK_HEAD - PNG_CHUNK_CHECKSUM) return std::nullopt;
        const bool critical = (type[0] & 0x20) == 0;
        if (type == "iCCP" && length > MAX_PNG_PROFILE_BYTES) return std::nullopt;
        const auto known = std::ranges::find(PNG_CHUNKS_KEPT, type);
        const bool first =
            known != std::end(PNG_CHUNKS_KEPT) && !std::exchange(met[known - std::begin(PNG_CHUNKS_KEPT)], true);
        if (critical || first) {
            kept.push_back(file.substr(at, PNG_CHUNK_HEAD + length + PNG_CHUNK_CHECKSUM));
        }
        at += PNG_CHUNK_HEAD + length + PNG_CHUNK_CHECKSUM;
        if (type == "IEND") return kept;
    }
    return std::nullopt;
}

// The format is named so that outside input never reaches any other image plug-in.
QImage Decode(std::string_view file, int64_t maxPixels) {
    if (CountJpegScans(file) > MAX_JPEG_SCANS) return {};
    const std::optional<std::string> stripped = PngWithoutExtras(file);
    if (stripped) file = *stripped;
    // Read in place: a copy would double what an upload holds.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(file.data(), static_cast<int>(file.size())));
    QImageReader reader(&buffer, file.starts_with(PNG_SIGNATURE) ? "png" : "jpeg");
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

std::optional<std::string> PngWithoutExtras(std::string_view file) {
    if (!file.starts_with(PNG_SIGNATURE)) return std::nullopt;
    const auto chunks = ChunksToDecode(file);
    if (!chunks) return std::string();
    size_t size = PNG_SIGNATURE.size();
    for (const std::string_view chunk : *chunks) size += chunk.size();
    // Most files hold nothing to leave out, and a copy would double what an upload holds.
    if (size == file.size()) return std::nullopt;
    std::string stripped(PNG_SIGNATURE);
    stripped.reserve(size);
    for (const std::string_view chunk : *chunks) stripped += chunk;
    return stripped;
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
