#pragma once

#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

// A short mono sound at the mixer's sample rate. Copies share their samples.
class Clip {
public:
    explicit Clip(std::vector<float> samples);

    // Plays the clip once. `pan` runs from -1 (left) to 1 (right).
    void Play(float volume = 1, float pan = 0, Mixer& mixer = Mixer::Shared()) const;

    std::span<const float> Samples() const { return *samples; }

private:
    std::shared_ptr<const std::vector<float>> samples;
};
