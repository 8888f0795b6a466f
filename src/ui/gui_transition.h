#pragma once

#include "engine/widgets/widget.h"

// Fades and scales the item that holds it.
class GUITransition : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Type { Linear, Smooth };

    static constexpr double KEEP_DURATION = -1;

    // Without it only the scale is animated.
    SCENE_SETTING(bool, fades, true)
    SCENE_SETTING(double, transitionDuration, 0.2)
    // A transition that replaces a running one starts from the present state.
    SCENE_SETTING(bool, pickUpWhereInterrupted, false)

    void StartTransition(double startAlpha, double endAlpha, double startScale, double endScale,
                         bool deactivateAfterTransition, double delay, double duration, Type type);
    void EndTransition();
    // Leaves a running transition alone.
    void SetState(double alpha, double scale);

    // The two common transitions: the first shows the item, the second hides it at its end.
    void FadeIn(double duration = KEEP_DURATION);
    void FadeOut(double duration = KEEP_DURATION);

protected:
    void Update() override;

private:
    struct Running {
        double startTime;
        double startAlpha, endAlpha;
        double startScale, endScale;
        bool deactivateAfterTransition;
        Type type;
    };

    std::optional<Running> running;
};
