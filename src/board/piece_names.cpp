/*
 * Walks the board row by row and derives each cell's shape and a name unique on that board from
 * the size and the first base alone. The order of the walk matters, since a counter is picked
 * among those still free.
 */
#include "board/piece_names.h"

#include <QHash>
#include <QSet>

namespace {

int GetType(glm::ivec2 cell, glm::ivec2 size) {
    // With size (5, 4), cell (5, 2) gives 3 * 1 + 2 = 5, which is R.
    const auto band = [](int index, int count) { return index == 1 ? 0 : index == count ? 2 : 1; };
    return 3 * band(cell.y, size.y) + band(cell.x, size.x);
}

PieceShapeID FirstBase(const QString& name) {
    const auto isDigit = [](QChar digit) { return digit.digitValue() >= 1 && digit.digitValue() <= BASES_PER_SIDE; };
    if (name.size() != 2 || !isDigit(name[0]) || !isDigit(name[1])) return {};
    return {name[0].digitValue(), name[1].digitValue()};
}

}  // namespace

std::vector<NamedCell> NameCells(glm::ivec2 size, const QString& topLeftPiece) {
    const PieceShapeID first = FirstBase(topLeftPiece);
    // Counts on from the first digit and wraps after 5: from 4, the indices 1, 2, 3 give 4, 5, 1.
    const auto digit = [](int firstDigit, int index) { return (firstDigit + index - 2) % BASES_PER_SIDE + 1; };

    std::vector<NamedCell> cells;
    QHash<QString, QSet<int>> takenCounters;
    for (int y = 1; y <= size.y; ++y) {
        int counter = 1;
        for (int x = 1; x <= size.x; ++x) {
            const PieceShapeID shape{digit(first.row, y), digit(first.column, x), GetType({x, y}, size)};
            const QString stem = QString::number(10 * shape.row + shape.column) + EDGE_TYPE_NAMES[shape.type];
            QSet<int>& taken = takenCounters[stem];
            while (taken.contains(counter)) ++counter;
            taken.insert(counter);
            cells.push_back({{x, y}, shape, stem + '-' + QString::number(counter)});
            // The base columns start over here, so the cells that follow in this row begin with a
            // higher counter.
            if (shape.column == BASES_PER_SIDE) ++counter;
        }
    }
    return cells;
}
