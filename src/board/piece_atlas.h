#pragma once

#include <QImage>

// The outlines of all 225 shapes, white on black, each where `AtlasRect` looks for it.
QImage BakePieceAtlas();

// The atlas as the pieces' materials read it: flat pieces are cut out along it, and solid ones take their rounded
// edge from it. Made on first use.
const QImage& PieceRelief();
