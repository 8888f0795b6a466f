// The two clocks, in seconds. They move only when a frame begins, so tests step them instead of sleeping.
#pragma once

#include <cstdint>

class Clock {
public:
    static constexpr double MAX_DELTA = 1.0 / 3;

    // Keeps counting while the app is suspended.
    static double Real() { return real; }
    // Stands still while the app is suspended.
    static double Game() { return game; }
    // The length of the last frame; a stall counts as MAX_DELTA, so that nothing leaps.
    static double Delta() { return delta; }
    static int64_t FrameCount() { return frameCount; }
    // Seconds since 1970 on the device's clock.
    static double Unix();

    static void Advance(double seconds);
    static void AdvanceWhileSuspended(double seconds) { real += seconds; }

private:
    static inline double real = 0;
    static inline double game = 0;
    static inline double delta = 0;
    static inline int64_t frameCount = 0;
};
