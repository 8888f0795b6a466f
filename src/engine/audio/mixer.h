#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/sound_source.h"

// Hears what goes to the loudspeaker, on the audio thread. It must not wait, nor call the mixer.
class OutputTap {
public:
    virtual ~OutputTap() = default;
    virtual void Hear(std::span<const StereoFrame> output) = 0;
};

// Adds up the playing sources for the loudspeaker. Every method may be called from any thread.
//
// Even a paused device costs processor time, so it is open only while something plays and a little longer.
// Opening can be slow and is left to a thread of the mixer's own. Where there is no device, that thread
// plays the sources into nothing at the usual pace, so that their owners need not know the difference.
class Mixer {
public:
    static Mixer& Shared();

    explicit Mixer(std::chrono::milliseconds linger = std::chrono::seconds(10));
    ~Mixer();

    // The source plays until it says that it has ended, or is stopped.
    void Play(std::shared_ptr<SoundSource> source);
    void AddTap(OutputTap& tap);

    // Once these have returned, the source or tap is not called again.
    void Stop(const SoundSource& source);
    void RemoveTap(const OutputTap& tap);

    bool IsRunning() const;

private:
    using SteadyClock = std::chrono::steady_clock;

    void KeepDevice();
    void RunUntilIdle();
    bool IsNeeded() const;
    void Mix(std::span<StereoFrame> output);

    const std::chrono::milliseconds linger;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<SoundSource>> sources;
    std::vector<OutputTap*> taps;
    SteadyClock::time_point lastSound;
    bool running = false;
    bool quitting = false;
    std::thread keeper;
};
