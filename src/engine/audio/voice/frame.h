// The unit in which speech is recorded, sent and played: 20 ms of mono sound.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/sound_source.h"

constexpr int SPEECH_FRAME_SAMPLES = SAMPLE_RATE / 50;
constexpr float SPEECH_FULL_SCALE = INT16_MAX;

using SpeechFrame = std::array<int16_t, SPEECH_FRAME_SAMPLES>;

// Carries how loudly someone speaks from an audio thread to the main thread.
class EnergyMeter {
public:
    void Measure(const SpeechFrame& frame);

    // The loudest frame since the last call, from 0 (a quiet room) to 1 (a raised voice).
    double Take();

private:
    std::atomic<float> peakPower = 0;
};
