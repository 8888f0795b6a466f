/*
 * Runs a fade as a task that sets the alpha of a node and its descendants once a frame. A new fade
 * stops the old task first, so two never write at once, and `curAlpha` lets it carry on from the
 * alpha reached.
 */
#include "board/alpha_fade.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/world/node.h"

void AlphaFade::Fade(float startAlpha, float endAlpha, double duration) {
    StopTasks();
    StartTask(Run(startAlpha, endAlpha, duration));
}

Task AlphaFade::Run(float startAlpha, float endAlpha, double duration) {
    const double startTime = Clock::Real();
    while (Clock::Real() < startTime + duration) {
        curAlpha = std::lerp(startAlpha, endAlpha, SmoothStep((Clock::Real() - startTime) / duration));
        Apply(node);
        co_await NextFrame();
    }
    // The loop ends without hitting the end value exactly, so it is set here. A duration of zero
    // skips the loop, and with it the division, and lands here directly.
    curAlpha = endAlpha;
    Apply(node);
}

void AlphaFade::Apply(Node& part) {
    Visual visual = part.GetVisual();
    visual.alpha = curAlpha;
    part.SetVisual(std::move(visual));
    for (Node* child : part.Children()) Apply(*child);
}
