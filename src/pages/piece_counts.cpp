/*
 * Offers the boards that suit a picture's shape and words the label for each. PieceCountOptions
 * takes the ratio of width to height, finds the matching row of the table through BoardsFor and
 * turns the boards upright for tall pictures. PieceCountLabel gives a round number for larger
 * boards.
 */
#include "pages/piece_counts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int LARGEST_EXACT_LABEL = 100;
constexpr int LABEL_STEP = 50;
constexpr int ROWS_PER_UNIT = 10;

// Pieces along the longer side by pieces along the shorter, for each tenth of the ratio between the sides.
constexpr const char* BOARDS[] = {
    "3x3 5x4 6x7 7x8 10x8 10x10 16x13 16x19 25x20 25x30 30x34 36x42 50x40",   // 1.0
    "3x3 5x4 7x6 8x7 10x8 10x10 16x13 20x15 25x20 30x25 36x28 42x36 50x40",   // 1.1
    "4x3 5x4 7x6 8x7 10x8 12x9 17x12 20x15 25x20 30x25 36x28 47x32 50x40",    // 1.2
    "4x3 5x4 8x5 8x7 10x8 13x8 17x12 20x15 25x20 30x25 40x25 47x32 50x40",    // 1.3
    "4x3 5x4 8x5 10x6 10x8 13x8 17x12 20x15 25x20 30x25 40x25 50x30 50x40",   // 1.4
    "4x3 6x4 8x5 10x6 12x7 13x8 17x12 20x15 28x18 36x21 40x25 50x30 59x34",   // 1.5
    "4x2 6x3 8x5 10x6 12x7 13x8 20x10 22x14 28x18 36x21 40x25 50x30 59x34",   // 1.6
    "4x2 6x3 8x5 10x6 12x7 13x8 20x10 25x12 28x18 36x21 40x25 50x30 59x34",   // 1.7
    "4x2 6x3 8x5 10x6 13x6 13x8 20x10 25x12 28x18 36x21 40x25 50x30 59x34",   // 1.8
    "4x2 6x3 8x5 10x6 13x6 13x8 20x10 25x12 34x15 42x18 40x25 50x30 59x34",   // 1.9
    "5x2 6x3 10x4 12x5 13x6 14x8 20x10 25x12 34x15 36x21 50x20 60x25 59x34",  // 2.0
    "5x2 6x3 10x4 12x5 13x6 16x7 20x10 25x12 36x14 42x18 50x20 60x25 67x30",  // 2.1
    "5x2 6x3 10x4 12x5 13x6 16x7 20x10 25x12 36x14 42x18 50x20 60x25 67x30",  // 2.2
    "5x2 6x3 10x4 12x5 13x6 17x6 20x10 25x12 36x14 42x18 50x20 60x25 67x30",  // 2.3
    "5x2 8x3 10x4 12x5 13x6 17x6 21x10 30x10 36x14 47x16 50x20 60x25 77x26",  // 2.4
    "5x2 8x3 10x4 12x5 13x6 17x6 25x8 30x10 36x14 47x16 50x20 60x25 77x26",   // 2.5
    "5x2 8x3 10x4 12x5 16x5 17x6 25x8 30x10 36x14 47x16 50x20 60x25 80x25",   // 2.6
    "5x2 8x3 10x4 12x5 16x5 17x6 25x8 30x10 36x14 50x15 50x20 60x25 80x25",   // 2.7
    "5x2 8x3 10x4 12x5 16x5 17x6 25x8 30x10 36x14 50x15 50x20 60x25 80x25",   // 2.8
    "5x2 8x3 10x4 14x4 16x5 17x6 25x8 30x10 36x14 50x15 50x20 72x21 80x25",   // 2.9
    "6x2 8x3 11x4 15x4 16x5 17x6 25x8 30x10 42x12 50x15 56x18 75x20 80x25",   // 3.0 and beyond
};

// Expects the longer side divided by the shorter, so 1 or more. A ratio of 1.25 gives 12.5, which
// rounds to 12 and picks row 2, labelled 1.2. A ratio of 1.75 gives 17.5, which rounds to 18 and
// picks row 8, labelled 1.8.
const char* BoardsFor(float elongation) {
    // In single precision and with halves going to even, which decides the row for ratios such as 5:4 and 4:7.
    const float row = std::nearbyint(elongation * ROWS_PER_UNIT) - ROWS_PER_UNIT;
    // The clamp sends everything beyond 3.0 to the last row: 3.7 gives 27, which becomes 20.
    // Ratios just under 1 would land on row 0.
    return BOARDS[static_cast<int>(std::clamp<float>(row, 0, std::size(BOARDS) - 1))];
}

}  // namespace

std::vector<QSize> PieceCountOptions(float aspectRatio) {
    const bool isWide = aspectRatio >= 1;
    std::vector<QSize> options;
    // The table covers only wide shapes, so a tall picture looks up its inverse. A ratio of 0.5
    // becomes 2.0, whose first board, 5x2, is then transposed to 2 across and 5 down. The options
    // keep the order of the table.
    for (const QString& board : QString(BoardsFor(isWide ? aspectRatio : 1 / aspectRatio)).split(' ')) {
        const QSize size(board.section('x', 0, 0).toInt(), board.section('x', 1).toInt());
        options.push_back(isWide ? size : size.transposed());
    }
    return options;
}

QString PieceCountLabel(QSize board) {
    const int count = board.width() * board.height();
    // Counts up to 100 are exact, and larger ones are rounded down to a multiple of 50. A 16x13
    // board has 208 pieces, and 208 - 8 gives the label 200; 13x8 has 104 and is labelled 100, the
    // same as 10x10. The label is therefore no key to a board.
    return QString::number(count <= LARGEST_EXACT_LABEL ? count : count - count % LABEL_STEP);
}
