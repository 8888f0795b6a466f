#pragma once

#include <QSize>
#include <QString>
#include <vector>

// The thirteen boards, as columns by rows, that suit a picture of this width over height.
std::vector<QSize> PieceCountOptions(float aspectRatio);
// Large counts are rounded down, as on a box: 13 by 8 is "100".
QString PieceCountLabel(QSize board);
