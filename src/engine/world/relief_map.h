#pragma once

#include <QImage>

// Describes the cut edges of the white shapes in a black picture, so that they can be drawn sharp at any size.
//
// Blue is the distance to the nearest edge: one half on it, rising inwards, and at its limits 8 texels away. Red and
// green are the way out of the shape, towards the picture's right and bottom. Alpha is the grain of paper.
QImage MakeReliefMap(const QImage& shapes);
