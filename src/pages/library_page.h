#pragma once

#include "engine/widgets/widget.h"
#include "pages/library_view.h"

// The service's puzzles as tiles, which are made a few at a time as the user nears the end of the list.
class LibraryPage : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int DISPLAY_INITIAL_BATCH_SIZE = 16;
    static constexpr int DISPLAY_BATCH_SIZE = 2;

    static inline LibraryPage* instance = nullptr;

    SCENE_WIDGET(RowList, content)
    SCENE_WIDGET(ScrollView, scrollRect)
    SCENE_WIDGET(Dropdown, showDropdown)
    SCENE_WIDGET(Dropdown, artistDropdown)
    SCENE_WIDGET(Element, artistDropdownPanel)
    SCENE_WIDGET(Element, emptyPanel)
    SCENE_REF(QQmlComponent, tileTemplate)

    LibraryPage() { instance = this; }

    // Builds the two menus.
    void Init();
    // Lists the view that they select.
    void Populate();
    void DisplayArtistPuzzles(const QString& artist);
    // True only near the top of that view.
    bool ShowingPopularPuzzles() const;

public slots:
    void OnChange_ScrollPosition();
    void OnChangeValue_ShowDropdown() { Populate(); }
    void OnChangeValue_ArtistDropdown() { Populate(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    int GetTagToShow() const;
    bool HasMoreToShow() const { return content.Count() < std::ssize(puzzle_info_list); }
    void AddItems(int numToAdd);
    void MarkTilesInView() const;

    LibraryView view;
    std::vector<PuzzlePtr> puzzle_info_list;
};
