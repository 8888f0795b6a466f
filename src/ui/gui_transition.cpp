/*
 * Moves the parent item's opacity and scale from start to end values over time. StartTransition()
 * records the run, Update() interpolates once the delay has passed, and EndTransition() sets the
 * exact end values and hides the item if asked. There is one run at a time, so a new one replaces
 * the old without applying its end.
 */
#include "ui/gui_transition.h"

#include <cmath>
#include <numbers>

#include "engine/core/clock.h"

void GUITransition::StartTransition(double startAlpha, double endAlpha, double startScale, double endScale,
                                    bool deactivateAfterTransition, double delay, double duration, Type type) {
    if (duration != KEEP_DURATION) transitionDuration = duration;
    if (running && pickUpWhereInterrupted) {
        startAlpha = parentItem()->opacity();
        startScale = parentItem()->scale();
    }
    running = {Clock::Real() + delay, startAlpha, endAlpha, startScale, endScale, deactivateAfterTransition, type};
    // Opacity is set at once and holds through a delay; scale waits for Update().
    if (fades) parentItem()->setOpacity(startAlpha);
}

void GUITransition::EndTransition() {
    const auto ended = std::exchange(running, std::nullopt);
    if (!ended) return;
    SetState(ended->endAlpha, ended->endScale);
    if (ended->deactivateAfterTransition) parentItem()->setVisible(false);
}

void GUITransition::SetState(double alpha, double scale) {
    if (fades) parentItem()->setOpacity(alpha);
    parentItem()->setScale(scale);
}

void GUITransition::FadeIn(double duration) {
    parentItem()->setVisible(true);
    StartTransition(0, 1, 1, 1, false, 0, duration, Type::Linear);
}

void GUITransition::FadeOut(double duration) { StartTransition(1, 0, 1, 1, true, 0, duration, Type::Linear); }

void GUITransition::Update() {
    if (!running || Clock::Real() < running->startTime) return;
    // Tested before the division below, so a zero duration ends here.
    if (Clock::Real() >= running->startTime + transitionDuration) return EndTransition();

    double progress = (Clock::Real() - running->startTime) / transitionDuration;
    // Fast at first, then slowing: halfway, 0.5 becomes about 0.71.
    if (running->type == Type::Smooth) progress = std::sin(progress * std::numbers::pi / 2);
    SetState(std::lerp(running->startAlpha, running->endAlpha, progress),
             std::lerp(running->startScale, running->endScale, progress));
}
