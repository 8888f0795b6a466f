// Reading a picture at a smaller size than it is stored, without losing its colours or holding much more than the
// file's own decoded form.
#pragma once

#include <QImage>
#include <QImageReader>

// The picture's size once the reader has turned it as its metadata says.
QSize UprightSize(QImageReader& reader);

// The picture at this size, upright. A reader that scales a picture of few colours keeps their format, which for two
// colours is black and white, so such a picture is read whole and scaled in full colour.
QImage ReadScaled(QImageReader& reader, QSize uprightSize);
