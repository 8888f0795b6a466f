/*
 * Paints the printed faces of the puzzle's box into images. Each paint function builds a Face,
 * draws on it in print units and takes the image with Finish, which ends the painting. The
 * painter's scale turns print units into pixels, so the layout is independent of the resolution.
 * What is drawn later covers what came before, so a backdrop has to come first.
 */
#include "board/box_faces.h"

#include <QPainter>
#include <cmath>

#include "engine/core/localization.h"

namespace {

// Tied to the lid's layout: 1518 is its width of 1640 less two margins of 61, and 1700 its height
// of 2140 less two bands of 220. Change them together.
constexpr QSizeF TOP_PICTURE_AREA{1518, 1700};
constexpr QSizeF SIDE_PICTURE_AREA{265, 328};
constexpr int PRINTED_INCHES = 28;
constexpr int MARGIN = 61;
constexpr int BAND_HEIGHT = 220;
constexpr qreal PIXELS_PER_UNIT = 0.75;

constexpr QColor CARD{0x1F, 0x2B, 0x3A};
constexpr QColor INK{0xF3, 0xEA, 0xD8};
constexpr QColor ACCENT{0xFD, 0x97, 0x32};
constexpr QColor WORN_EDGE{0xFF, 0xF4, 0xE0, 0x48};

// The painter refers to the image and is declared after it, so that it is destroyed first.
class Face {
public:
    explicit Face(QSize size) : area({}, size), image(size * PIXELS_PER_UNIT, QImage::Format_RGB32) {
        image.fill(CARD);
        painter.begin(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(PIXELS_PER_UNIT, PIXELS_PER_UNIT);
    }

    void Text(const QString& text, QRectF place, int size, QColor color, Qt::Alignment alignment) {
        QFont font(Localization::FontFamily());
        font.setBold(true);
        font.setPixelSize(size);
        const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
        // Shrinks in proportion, less one pixel for rounding, but not below half the size: 130 in
        // 3/4 of the needed width becomes 96. What is still too long gets an ellipsis, measured
        // with the font's final size.
        if (natural > place.width()) font.setPixelSize(std::max<int>(size * place.width() / natural - 1, size / 2));
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(place, alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         QFontMetricsF(font).elidedText(text, Qt::ElideRight, place.width()));
    }

    // As large as fits the room, in a thin frame.
    void Picture(const QImage& picture, QPointF center, QSizeF room) {
        QRectF place({}, QSizeF(picture.size()).scaled(room, Qt::KeepAspectRatio));
        place.moveCenter(center);
        painter.fillRect(place.adjusted(-8, -8, 8, 8), INK);
        // Scaled beforehand to the pixels it will cover, because the painter's own smoothing loses
        // detail when it shrinks a picture strongly.
        const QSize pixels = (place.size() * PIXELS_PER_UNIT).toSize();
        painter.drawImage(place, picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // The picture's colours, dimmed and out of focus, for the room that its shape leaves free.
    void Backdrop(const QImage& picture, QRectF place) {
        const auto resized = [](const QImage& from, int side) {
            return from.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        painter.setOpacity(0.4);
        // Shrinking to 5 by 5 leaves just broad patches of colour; the step up to 24 blends them
        // before the painter stretches the result.
        painter.drawImage(place, resized(resized(picture, 5), 24));
        // The opacity would otherwise stay in force and dim whatever is drawn next.
        painter.setOpacity(1);
    }

    QImage Finish() {
        // The pen is centred on the border, so only the inner 7 of its 14 units land on the image.
        painter.setPen(QPen(WORN_EDGE, 14));
        painter.drawRect(area);
        painter.end();
        return image;
    }

    const QRectF area;

private:
    QImage image;
    QPainter painter;
};

QString SizeText(const BoxLabel& label) {
    const QSize inches = PrintedSize(label.picture.size());
    return Tr("General/size") + ": " + QString::number(inches.width()) + "x" + QString::number(inches.height()) +
           Tr("General/inches_abbreviation");
}

void PrintCountAndSize(Face& face, const BoxLabel& label, QRectF line) {
    // The count gets the left third and the size the rest: 506 and 1012 of the lid's 1518 units.
    const qreal countWidth = line.width() / 3;
    face.Text(QString::number(label.pieceCount), line.adjusted(0, 0, countWidth - line.width(), 0), 190, ACCENT,
              Qt::AlignLeft);
    face.Text(SizeText(label), line.adjusted(countWidth, 0, 0, 0), 100, INK, Qt::AlignRight);
}

}  // namespace

QSize PrintedSize(QSize picture) {
    const double aspect = static_cast<double>(picture.width()) / picture.height();
    // Rounds to the nearest whole number, and halves to the even one: 18.67 gives 19, 16.5 gives
    // 16.
    const auto nearestEven = [](double inches) { return static_cast<int>(std::nearbyint(inches)); };
    // The same comparison decides which side fills the lid's picture area. A 3:2 picture is wider
    // than 1518:1700, so it is 28 wide and 28 / 1.5, rounded to 19, high.
    if (aspect > TOP_PICTURE_AREA.width() / TOP_PICTURE_AREA.height()) {
        return {PRINTED_INCHES, nearestEven(PRINTED_INCHES / aspect)};
    }
    return {nearestEven(PRINTED_INCHES * aspect), PRINTED_INCHES};
}

QImage PaintBoxTop(const BoxLabel& label) {
    Face face(BOX_TOP_SIZE);
    const QRectF band(MARGIN, 0, face.area.width() - 2 * MARGIN, BAND_HEIGHT);
    face.Backdrop(label.picture, face.area.adjusted(0, BAND_HEIGHT, 0, -BAND_HEIGHT));
    face.Picture(label.picture, face.area.center(), TOP_PICTURE_AREA);
    face.Text(label.title, band, 130, INK, Qt::AlignHCenter);
    PrintCountAndSize(face, label, band.translated(0, face.area.height() - BAND_HEIGHT));
    return face.Finish();
}

QImage PaintBoxSide1() {
    Face face({BOX_TOP_SIZE.width(), BOX_SIDE_HEIGHT});
    face.Text(Tr("General/app_name"), face.area, 190, ACCENT, Qt::AlignHCenter);
    return face.Finish();
}

QImage PaintBoxSide2(const BoxLabel& label) {
    Face face({BOX_TOP_SIZE.height(), BOX_SIDE_HEIGHT});
    // The picture's column is 265 + 2 * 61 = 387 units wide, and the text starts where it ends.
    const qreal pictureColumn = SIDE_PICTURE_AREA.width() + 2 * MARGIN;
    face.Picture(label.picture, {pictureColumn / 2, face.area.center().y()}, SIDE_PICTURE_AREA);
    PrintCountAndSize(face, label, face.area.adjusted(pictureColumn, 0, -MARGIN, 0));
    return face.Finish();
}
