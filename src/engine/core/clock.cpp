/*
 * Moves the clocks by whole frames; Unix() reads the system's clock only once and from then on
 * adds Real().
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>

double Clock::Unix() {
    static const double start =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - real;
    return start + real;
}

void Clock::Advance(double seconds) {
    real += seconds;
    game += seconds;
    delta = std::min(seconds, MAX_DELTA);
    ++frameCount;
}
