/*
 * Turns a position in the cycle, from the clock or from a caller, into one opacity for each light.
 */
#include "ui/spinner.h"

#include <cmath>

#include "engine/core/clock.h"

void Spinner::Update() {
    constexpr double MAX_STEP = 0.2;
    if (!autoSpin) return;
    spinnerTime += std::min(Clock::Delta(), MAX_STEP);
    UpdateGraphics(std::fmod(spinnerTime, cycleDuration));
}

void Spinner::UpdateGraphics(double position) {
    QList<qreal> opacities;
    for (int i = 0; i < NUM_LIGHTS; ++i) {
        double sinceLit = position - cycleDuration / NUM_LIGHTS * i;
        // With the default durations, light 7 at position 0.1 gives -0.775, wraps to 0.225 and
        // shows at 0.55.
        if (sinceLit < 0) sinceLit += cycleDuration;
        opacities.append(std::max(0.0, 1 - sinceLit / litDuration));
    }
    lights = opacities;
}
