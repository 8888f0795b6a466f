// What becomes of a picture that the user picks for a puzzle of their own. Each of these may run on any thread.
#pragma once

#include <QImage>

struct PickedPicture {
    QImage image;  // Null when the file is not a whole picture.
    QSize size;    // Of the whole picture, upright.
};

// The decoded file, turned upright as its metadata says. A picture with a side longer than the largest is decoded at
// the size that UploadSize gives it, which spares the memory that a camera's full size would take.
PickedPicture ReadPicture(const QString& path, int largestSide);
// A JPEG or PNG file that was cut off still decodes, with a grey band or nothing at its end, so its ending is looked
// for.
bool IsWholePicture(QByteArrayView bytes);

// The quarter turns, clockwise when positive, that make a picture upright which the gallery reports as stored so (an
// `ImagePicker::StoredOrientation`). A mirrored picture is neither turned nor mirrored back.
int QuarterTurnsUpright(int storedOrientation);
// No side longer than the largest.
QSize UploadSize(QSize picked, int largestSide);
// Scaled to the size, in 8 bits for each of red, green, blue and alpha, then turned by quarter turns.
QImage PrepareForUpload(const QImage& picked, QSize size, int quarterTurnsClockwise);
QByteArray EncodePng(const QImage& image);
