#pragma once

#include "engine/widgets/picture.h"
#include "net/records.h"

// A puzzle's tile, in the library and among the custom puzzles.
class LibraryEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    VIEW_STATE(QString, titleText, "")
    VIEW_STATE(QString, artistText, "")
    VIEW_STATE(bool, canDelete, false)
    VIEW_STATE(double, aspectRatio, 1)
    VIEW_STATE(bool, hasContents, false)

    void Init(const PuzzlePtr& puzzle, bool displayArtist);
    // Out of view, a tile keeps its place but has no controls and no picture, so a long list costs next to nothing.
    void SetInView(bool nowInView);

    int puzzleID = 0;

public slots:
    void DisplayThumbnail(Picture* thumbnailImage);
    void OnClick_Play();
    void OnClick_Artist();
    void OnClick_Delete();

private:
    PuzzlePtr puzzleInfo;
    bool inView = true;
};
