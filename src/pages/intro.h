#pragma once

#include "engine/widgets/widget.h"

class GUITransition;
class ScalePanel;

// Greets a user who has no name of their own yet: asks for one, then shows where puzzles start and where the menu is.
class Intro : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Step { NAME, START_PUZZLE, MENU };
    Q_ENUM(Step)

    // A second press within this time of a submission is taken for an impatient repeat.
    static constexpr double RESUBMIT_PERIOD = 2;
    static constexpr double STEP_PAUSE = 0.2;

    static inline Intro* instance = nullptr;

    // The overlay as a whole, which fades in and out.
    SCENE_WIDGET(Element, introBaseObject)
    SCENE_PART(GUITransition, baseTransition, "ui/gui_transition.h")
    SCENE_PART(ScalePanel, scalePanel, "ui/scale_panel.h")
    SCENE_WIDGET(Element, usernamePanel)
    SCENE_WIDGET(Label, text)
    SCENE_WIDGET(Label, button)
    SCENE_PART(GUITransition, transition, "ui/gui_transition.h")
    SCENE_WIDGET(InputField, usernameInput)
    VIEW_STATE(Step, curStep, Step::NAME)

    Intro() { instance = this; }
    ~Intro() override;

    // Offers the intro, which only a user without a name of their own gets.
    static void Activate() { instance->Init(); }
    static void Deactivate() { instance->Close(); }
    static bool IsActive() { return instance->isVisible(); }

    void Init();
    void Close();

public slots:
    void ButtonPressed();

private:
    void SubmitUsername();
    Task ChangeUsername(QString username);
    Task Advance();
    void DisplayStep();

    double prevSubmitUsernameTime = -RESUBMIT_PERIOD;
};
