// A piece's name is its identity in messages and saved games, so every device must derive the same names.
#pragma once

#include <QString>

#include "board/piece_outlines.h"

struct NamedCell {
    glm::ivec2 cell;
    PieceShapeID shape;
    QString name;  // Base, edge type and a counter, as in "12T-1".
};

// The cells of a board, row by row from the top. `topLeftPiece` names the first base; one that does not exist is "11".
std::vector<NamedCell> NameCells(glm::ivec2 size, const QString& topLeftPiece);
