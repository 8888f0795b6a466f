#pragma once

#include "engine/widgets/picture.h"
#include "net/records.h"
#include "play/new_puzzle_options.h"
#include "ui/sub_page.h"

// Turns a puzzle into a new instance. Its one set of controls stands beside the picture, or under it on a tall screen.
class StartPage : public SubPage {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline StartPage* instance = nullptr;

    SCENE_WIDGET(Label, titleText)
    SCENE_REF(Picture, image)
    SCENE_WIDGET(Label, descText)
    SCENE_WIDGET(Label, linkText)
    SCENE_WIDGET(Dropdown, piecesDropdown)
    SCENE_WIDGET(Element, openPanel)
    SCENE_WIDGET(Dropdown, openDropdown)
    SCENE_WIDGET(Toggle, rotateToggle)
    SCENE_WIDGET(Toggle, sortToggle)
    SCENE_WIDGET(Toggle, showBoxToggle)
    VIEW_STATE(bool, verticalLayout, false)

    StartPage() { instance = this; }

    void Init(int puzzleID);
    void Layout();
    // None while the page shows no puzzle.
    std::optional<NewPuzzleOptions> ChosenOptions() const;

public slots:
    void OnValueChanged_Open();
    void OnClick_Link();
    void OnClick_StartPuzzle1() { StartPuzzle(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartPuzzle() const;
    void DetermineNumPiecesOptions();
    void DisplayImage();
    void LayoutThumbnail();

    PuzzlePtr puzzleInfo;
    std::vector<QSize> size_options;  // One for each entry of piecesDropdown.
};
