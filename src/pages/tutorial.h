#pragma once

#include "engine/widgets/widget.h"

class GUITransition;

// A speech bubble over the board that walks a new player through the moves, one step at a time. Afterwards it comes
// back once to explain open puzzles, the first time that someone joins one.
class Tutorial : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Step { MOVE, ZOOM, ROTATE, SORT, INVITE, CONCLUSION, OPEN_PUZZLE };
    Q_ENUM(Step)

    static constexpr const char* OPEN_PUZZLE_DONE_KEY = "open_puzzle_tutorial_complete";
    static constexpr double STEP_PAUSE = 0.2;
    static constexpr double SMALL_SCALE = 0.5;

    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    SCENE_WIDGET(Element, nextButton)
    SCENE_WIDGET(Element, closeButton)
    SCENE_WIDGET(Label, text)
    VIEW_STATE(Step, curStep, Step::MOVE)
    // Every text of the tour, so that the bubble can keep the height of the tallest and its buttons stay in place.
    VIEW_STATE(QStringList, tourTexts, QStringList())

    // Shows the step, unless the player has no more need of it.
    void Init(Step step);
    void ExitPuzzle() { Hide(); }

public slots:
    void OnClick_Advance() { StartTask(Advance()); }

private:
    void DisplayStep();
    Task Advance();
};
