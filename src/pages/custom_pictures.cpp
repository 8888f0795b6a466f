/*
 * Takes a picture from a file to the bytes for an upload. ReadPicture turns away files that are
 * cut short and decodes the rest at no more than the wanted size, which UploadSize works out.
 * PrepareForUpload then brings the image to its exact size and turns it, and EncodePng writes it
 * out.
 */
#include "pages/custom_pictures.h"

#include <QBuffer>
#include <QImageReader>

#include "engine/core/files.h"
#include "engine/platform/image_picker.h"
#include "net/image_cache.h"
#include "ui/picture_reading.h"

namespace {

constexpr std::string_view JPEG_START = "\xFF\xD8";
constexpr std::string_view PNG_START = "\x89PNG\r\n\x1A\n";
constexpr std::string_view PNG_END = "IEND\xAE\x42\x60\x82";

constexpr uint8_t MARKER = 0xFF;
constexpr uint8_t STUFFED = 0x00;
constexpr uint8_t FIRST_RESTART = 0xD0;
constexpr uint8_t LAST_RESTART = 0xD7;
constexpr uint8_t END_OF_IMAGE = 0xD9;
constexpr uint8_t START_OF_SCAN = 0xDA;

bool StartsWith(QByteArrayView bytes, std::string_view start) {
    return bytes.startsWith(QByteArrayView(start.data(), std::ssize(start)));
}

// Walks the segments and the scans that follow them to the end-of-image marker.
bool IsWholeJpeg(QByteArrayView bytes) {
    const auto at = [&](qsizetype i) { return static_cast<uint8_t>(bytes[i]); };
    // Skips the two bytes of the start marker, which IsWholePicture has already matched.
    qsizetype i = 2;
    while (i + 1 < bytes.size()) {
        if (at(i) != MARKER) return false;
        const uint8_t marker = at(i + 1);
        if (marker == MARKER) {  // Fill.
            ++i;
            continue;
        }
        if (marker == END_OF_IMAGE) return true;
        // Restart markers have no length field, so only their own two bytes are skipped.
        if (marker >= FIRST_RESTART && marker <= LAST_RESTART) {
            i += 2;
            continue;
        }
        if (i + 3 >= bytes.size()) return false;
        // The length is big-endian and counts its own two bytes but not the marker: 0x00 0x10
        // means 16, so the walk moves 18 bytes on.
        i += 2 + (at(i + 2) << 8 | at(i + 3));
        if (marker != START_OF_SCAN) continue;
        // The coded data ends at the first marker that is neither a stuffed byte nor a restart.
        for (; i + 1 < bytes.size(); ++i) {
            const uint8_t next = at(i + 1);
            // The break leaves i on the marker, which the outer loop then reads. An image with
            // several scans passes through here once for each.
            if (at(i) == MARKER && next != STUFFED && (next < FIRST_RESTART || next > LAST_RESTART)) break;
        }
    }
    return false;
}

}  // namespace

// Other formats pass unchecked, and decoding them decides. For a PNG the closing bytes may stand
// anywhere, so data after them does no harm.
bool IsWholePicture(QByteArrayView bytes) {
    if (StartsWith(bytes, JPEG_START)) return IsWholeJpeg(bytes);
    if (StartsWith(bytes, PNG_START)) return bytes.contains(QByteArrayView(PNG_END.data(), std::ssize(PNG_END)));
    return true;
}

// The size returned is that of the upright picture before scaling, even when the image is smaller.
// An unreadable or incomplete file gives an empty result.
PickedPicture ReadPicture(const QString& path, int largestSide) {
    FileResult file = ReadFile(path);
    if (!file || !IsWholePicture(file.bytes)) return {};
    QBuffer buffer(&file.bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize upright = UprightSize(reader);
    if (!upright.isValid()) {
        // Without a size known in advance the picture is decoded in full, and the image itself
        // supplies the size.
        const QImage image = reader.read();
        return {image, image.size()};
    }
    const QSize wanted = UploadSize(upright, largestSide);
    return {wanted == upright ? reader.read() : ReadScaled(reader, wanted), upright};
}

// Positive counts are clockwise, as PrepareForUpload expects.
int QuarterTurnsUpright(int storedOrientation) {
    switch (storedOrientation) {
        case ImagePicker::UPSIDE_DOWN: return -2;
        case ImagePicker::TURNED_LEFT: return -1;
        case ImagePicker::TURNED_RIGHT: return 1;
        default: return 0;
    }
}

// The longer side becomes largestSide and the other follows: 3000 by 2000 with a limit of 1000
// gives 1000 by 666, the fraction being cut off. A picture within the limit is never enlarged.
QSize UploadSize(QSize picked, int largestSide) {
    const int w = picked.width();
    const int h = picked.height();
    if (w <= largestSide && h <= largestSide) return picked;
    // In single precision and truncated, so that every device reaches the same size.
    const auto scaled = [&](int side, int longer) {
        return static_cast<int>(static_cast<float>(side) * static_cast<float>(largestSide) /
                                static_cast<float>(longer));
    };
    return w > h ? QSize(largestSide, scaled(h, w)) : QSize(scaled(w, h), largestSide);
}

// The size applies before the turns, so an odd number of them swaps the sides. The ratio is
// ignored because it would miss the truncated size: a 3000 by 2000 picture fitted into 1000 by 666
// would come out 999 wide.
QImage PrepareForUpload(const QImage& picked, QSize size, int quarterTurnsClockwise) {
    QImage prepared =
        picked.convertToFormat(QImage::Format_RGBA8888).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool clockwise = quarterTurnsClockwise > 0;
    for (int turn = 0; turn < std::abs(quarterTurnsClockwise); ++turn) {
        prepared = ImageCache::RotateTexture(prepared, clockwise);
    }
    return prepared;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved; it fills bytes directly.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
