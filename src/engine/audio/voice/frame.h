// The unit in which speech is recorded, sent and played: 20 ms of mono sound.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "engine/audio/sound_source.h"

constexpr int SPEECH_FRAME_SAMPLES = SAMPLE_RATE / 50;
constexpr float SPEECH_FULL_SCALE = INT16_MAX;

// As it is recorded and encoded.
using SpeechFrame = std::array<int16_t, SPEECH_FRAME_SAMPLES>;
// As it is decoded, full scale being 1.
using HeardFrame = std::array<float, SPEECH_FRAME_SAMPLES>;

// Carries how loudly someone speaks from an audio thread to the main thread.
class EnergyMeter {
public:
    void Measure(std::span<const int16_t> frame);
    void Measure(std::span<const float> frame);

    // The loudest frame since the last call, from 0 (a quiet room) to 1 (a raised voice).
    double Take();

private:
    void Note(float power);

    std::atomic<float> peakPower = 0;
};
