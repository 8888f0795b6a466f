#pragma once

#include "engine/widgets/picture.h"
#include "net/records.h"

// A puzzle's tile, in the library and among the custom puzzles.
class LibraryEntry : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_WIDGET(Label, titleText)
    SCENE_WIDGET(Label, artistButton)
    SCENE_WIDGET(Element, deleteButton)
    SCENE_REF(Picture, thumbnailImage)
    VIEW_STATE(double, aspectRatio, 1)
    VIEW_STATE(bool, inView, true)

    void Init(const PuzzlePtr& puzzle, bool displayArtist);
    // Out of view, a tile keeps its place, but draws nothing and holds no picture.
    void SetInView(bool nowInView);

    int puzzleID = 0;

public slots:
    void OnClick_Play();
    void OnClick_Artist();

private:
    void DisplayThumbnail();

    PuzzlePtr puzzleInfo;
};
