// What is printed on the puzzle's box. The faces are laid out in print units.
#pragma once

#include <QImage>
#include <QSize>

struct BoxLabel {
    QImage picture;
    QString title;
    int pieceCount = 0;
};

constexpr QSize BOX_TOP_SIZE{1640, 2140};
constexpr int BOX_SIDE_HEIGHT = 360;

// The finished puzzle in inches: the picture's shape, with the side that fills the lid at 28.
QSize PrintedSize(QSize picture);

QImage PaintBoxTop(const BoxLabel& label);
// The short sides, which carry the maker's name.
QImage PaintBoxSide1();
// The long sides, which repeat the picture, the count and the size.
QImage PaintBoxSide2(const BoxLabel& label);
