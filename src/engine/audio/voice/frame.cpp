#include "engine/audio/voice/frame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double QUIET_DECIBELS = -50;
constexpr double LOUD_DECIBELS = -10;

}  // namespace

void EnergyMeter::Measure(std::span<const int16_t> frame) {
    int64_t sum = 0;
    for (const int16_t sample : frame) sum += sample * sample;
    Note(static_cast<float>(sum) / (static_cast<float>(frame.size()) * SPEECH_FULL_SCALE * SPEECH_FULL_SCALE));
}

void EnergyMeter::Measure(std::span<const float> frame) {
    float sum = 0;
    for (const float sample : frame) sum += sample * sample;
    Note(sum / static_cast<float>(frame.size()));
}

void EnergyMeter::Note(float power) {
    if (power > peakPower) peakPower = power;
}

double EnergyMeter::Take() {
    const double power = peakPower.exchange(0);
    if (power == 0) return 0;
    return std::clamp((10 * std::log10(power) - QUIET_DECIBELS) / (LOUD_DECIBELS - QUIET_DECIBELS), 0.0, 1.0);
}
