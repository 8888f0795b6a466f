#include "ui/picture_reading.h"

#include <QImageIOHandler>
#include <vector>

namespace {

constexpr QImage::Format FULL_COLOUR = QImage::Format_ARGB32_Premultiplied;
constexpr int CHANNELS = 4;

bool HasPalette(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

// Each pixel of the result is the mean of a block of factor x factor pixels. Only one band of rows is in full colour
// at a time, so a large picture of few colours costs no more than the result beside itself.
QImage ShrinkInBlocks(const QImage& picture, int factor) {
    if (factor <= 1) return picture.convertToFormat(FULL_COLOUR);
    const int width = (picture.width() + factor - 1) / factor;
    const int height = (picture.height() + factor - 1) / factor;
    QImage shrunk(width, height, FULL_COLOUR);
    std::vector<quint64> sums(static_cast<size_t>(width) * CHANNELS);
    for (int row = 0; row < height; ++row) {
        const int top = row * factor;
        const int rows = std::min(factor, picture.height() - top);
        const QImage band = picture.copy(0, top, picture.width(), rows).convertToFormat(FULL_COLOUR);
        std::ranges::fill(sums, 0);
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                quint64* sum = &sums[static_cast<size_t>(x / factor) * CHANNELS];
                sum[0] += qRed(line[x]);
                sum[1] += qGreen(line[x]);
                sum[2] += qBlue(line[x]);
                sum[3] += qAlpha(line[x]);
            }
        }
        auto* out = reinterpret_cast<QRgb*>(shrunk.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const quint64 count = static_cast<quint64>(rows) * std::min(factor, picture.width() - x * factor);
            const quint64* sum = &sums[static_cast<size_t>(x) * CHANNELS];
            const auto mean = [&](int channel) { return static_cast<int>((sum[channel] + count / 2) / count); };
            out[x] = qRgba(mean(0), mean(1), mean(2), mean(3));
        }
    }
    return shrunk;
}

bool IsTurned(QImageReader& reader) {
    return reader.autoTransform() && reader.transformation() & QImageIOHandler::TransformationRotate90;
}

}  // namespace

QSize UprightSize(QImageReader& reader) { return IsTurned(reader) ? reader.size().transposed() : reader.size(); }

QImage ReadScaled(QImageReader& reader, QSize uprightSize) {
    if (!HasPalette(reader.imageFormat())) {
        // The reader scales the picture as stored, before it turns it.
        reader.setScaledSize(IsTurned(reader) ? uprightSize.transposed() : uprightSize);
        return reader.read();
    }
    const QImage whole = reader.read();
    if (whole.isNull() || uprightSize.isEmpty()) return whole;
    // Blocks first, to less than twice the wanted size, and the smooth scaling does the rest.
    const int factor = std::min(whole.width() / uprightSize.width(), whole.height() / uprightSize.height());
    return ShrinkInBlocks(whole, factor).scaled(uprightSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
