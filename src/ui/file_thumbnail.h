#pragma once

#include "engine/widgets/picture.h"

// A picture file in small, read on another thread. A file that is no picture leaves it empty, and says nothing.
class FileThumbnail : public Picture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path MEMBER path WRITE SetPath)
    // The longer side that is read, in pixels.
    Q_PROPERTY(int pixels MEMBER pixels WRITE SetPixels)

public:
    FileThumbnail() { crop = true; }

    void SetPath(const QString& value);
    void SetPixels(int value);

private:
    void Reload();

    QString path;
    int pixels = 0;
};
