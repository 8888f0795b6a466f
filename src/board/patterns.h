// The generated textures, each made on first use.
#pragma once

#include <QImage>

// Oiled walnut: WOOD_BOARDS boards one above the other, each repeating without a join after WOOD_BOARD_LENGTH times
// its width, with its sides cut. Every board grew on a tree of its own.
constexpr int WOOD_BOARDS = 8;
constexpr int WOOD_BOARD_LENGTH = 8;
const QImage& WoodPattern();

// Grey felt, to be tinted. It repeats without a join.
const QImage& FeltPattern();
