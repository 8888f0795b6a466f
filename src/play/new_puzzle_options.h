#pragma once

#include <QSize>

// What the user has chosen for a new instance.
struct NewPuzzleOptions {
    int puzzleID;
    QSize size;  // Columns by rows.
    bool rotatePieces;
    bool allowAutoSort;
    bool showBox;
    bool open;
    bool chosenFromPopular;
};
