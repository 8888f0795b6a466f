#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/audio/mixer.h"

// An ear at the mixer's output.
class Listener final : public OutputTap {
public:
    explicit Listener(Mixer& mixer = Mixer::Shared());
    ~Listener() override;

    void Hear(std::span<const StereoFrame> output) override;

    std::vector<StereoFrame> Heard() const;

    // The amplitude of one pitch in the last tenth of a second.
    double Level(double hertz) const;

private:
    Mixer& mixer;
    mutable std::mutex mutex;
    std::vector<StereoFrame> heard;
};

// SDL picks its audio driver once, when its audio starts, and an earlier test in the process may have started another.
void UseAudioDriver(const char* name);

// Waits in real time, as sound and sockets keep their own. False when the condition never came true.
bool Eventually(const std::function<bool()>& condition);
bool Within(std::chrono::steady_clock::duration limit, const std::function<bool()>& condition);
