#pragma once

#include "engine/widgets/widget.h"
#include "engine/world/screen.h"

struct UiScale {
    float factor;  // Pixels to the canvas unit.
    int entriesAcross;
};

// The scale at which one, two or three list entries fill the screen's width at a comfortable size.
UiScale ChooseUiScale(int width, int height, float dpi);

class ResolutionChangedListener {
public:
    virtual ~ResolutionChangedListener() = default;
    virtual void ResolutionChanged() = 0;
};

// Makes room for a cut-out at the top of the screen in the item that holds it. Each adapted property is its base,
// plus its addition while there is a cut-out.
class AdaptTopPanelToCutout : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_SETTING(bool, modifyHeight, false)
    SCENE_SETTING(double, heightBase, 0)
    SCENE_SETTING(double, heightAdd, 0)
    SCENE_SETTING(bool, modifyPrefHeight, false)
    SCENE_SETTING(double, prefHeightBase, 0)
    SCENE_SETTING(double, prefHeightAdd, 0)
    SCENE_SETTING(bool, modifyY, false)
    SCENE_SETTING(double, yBase, 0)
    SCENE_SETTING(double, yAdd, 0)
    SCENE_SETTING(bool, modifyTopPadding, false)
    SCENE_SETTING(double, topPaddingBase, 0)
    SCENE_SETTING(double, topPaddingAdd, 0)

protected:
    void Update() override { Refresh(); }

private:
    void Refresh();
    void ApplySafeArea(Screen::Area area);

    Screen::Area LastSafeArea;
};
