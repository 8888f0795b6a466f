#pragma once

#include <span>

constexpr int SAMPLE_RATE = 48000;

struct StereoFrame {
    float left = 0;
    float right = 0;
};

// Anything that the mixer can play.
class SoundSource {
public:
    virtual ~SoundSource() = default;

    // Adds the next frames to `mix` and says whether more will follow. Runs on the audio thread, so it
    // must not wait for anything, nor call the mixer.
    virtual bool MixInto(std::span<StereoFrame> mix) = 0;
};
