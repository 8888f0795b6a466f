#pragma once

#include <QString>

#include "engine/world/screen.h"

class Piece;

// What the board needs from the application around it.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // The board takes input only while this is true.
    virtual bool IsPuzzlePageShown() const = 0;
    virtual int LocalUserID() const = 0;
    virtual int MemberCount() const = 0;
    // Pixels to a UI unit.
    virtual float UIScale() const = 0;

    virtual bool IsSelectModeOn() const = 0;
    virtual void SetSelectMode(bool on) = 0;
    // In UI units from the screen's bottom left.
    virtual void ShowSelectionBox(Screen::Area area) = 0;
    virtual void HideSelectionBox() = 0;

    virtual void ShowNameTag(Piece* piece, const QString& name) = 0;
    // Also called for pieces that carry no tag.
    virtual void FadeNameTag(Piece* piece) = 0;
};
