// The generated textures. Each repeats without a join, and is made on first use.
#pragma once

#include <QImage>

// Oiled walnut planks that run along u, twice as wide as high.
const QImage& WoodPattern();

// Grey, to be tinted.
const QImage& FeltPattern();
