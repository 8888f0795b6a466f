/*
 * Mixes the playing sources block by block and opens the loudspeaker only when there is something
 * to play. Play wakes the keeper thread, which holds a device open in RunUntilIdle until nothing
 * has sounded for the linger time, then goes back to waiting. Mix runs on the device's thread, or
 * on the keeper where no device opened. One mutex guards the sources, the taps and the flags that
 * these threads share.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/sound_device.h"

namespace {

constexpr std::chrono::microseconds BLOCK_TIME(1'000'000LL * SoundDevice::BLOCK_FRAMES / SAMPLE_RATE);
constexpr std::chrono::milliseconds IDLE_CHECK_INTERVAL(250);
constexpr float LIMITER_KNEE = 0.9f;

// Sources that add up to more than full scale are rounded off, which is far less harsh than clipping.
float Limit(float sample) {
    // A sample of 1.2 exceeds the knee by 0.3, which becomes 0.9 + 0.1 * tanh(3), about 0.9995.
    // The curve joins the straight part without a kink and stays within full scale.
    const float excess = std::abs(sample) - LIMITER_KNEE;
    if (excess <= 0) return sample;
    constexpr float HEADROOM = 1 - LIMITER_KNEE;
    return std::copysign(LIMITER_KNEE + HEADROOM * std::tanh(excess / HEADROOM), sample);
}

}  // namespace

Mixer& Mixer::Shared() {
    static Mixer mixer;
    return mixer;
}

// The thread uses the other members at once, so `keeper` must stay the last one declared.
Mixer::Mixer(std::chrono::milliseconds linger) : linger(linger), keeper([this] { KeepDevice(); }) {}

Mixer::~Mixer() {
    {
        const std::lock_guard lock(mutex);
        quitting = true;
    }
    changed.notify_one();
    keeper.join();
}

void Mixer::Play(std::shared_ptr<SoundSource> source) {
    const std::lock_guard lock(mutex);
    sources.push_back(std::move(source));
    // While `running` is set, the next Mix picks the source up. If the keeper is just leaving
    // RunUntilIdle, its next wait finds the source without being notified.
    if (!running) changed.notify_one();
}

void Mixer::AddTap(OutputTap& tap) {
    const std::lock_guard lock(mutex);
    taps.push_back(&tap);
}

void Mixer::Stop(const SoundSource& source) {
    const std::lock_guard lock(mutex);
    // Mix holds the mutex for a whole block, so this waits for a block in progress.
    std::erase_if(sources, [&](const auto& playing) { return playing.get() == &source; });
}

void Mixer::RemoveTap(const OutputTap& tap) {
    const std::lock_guard lock(mutex);
    std::erase(taps, &tap);
}

bool Mixer::IsRunning() const {
    const std::lock_guard lock(mutex);
    return running;
}

void Mixer::KeepDevice() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return quitting || !sources.empty(); });
        if (quitting) return;
        running = true;
        // RunUntilIdle and Mix lock the mutex themselves, so it must be free here.
        lock.unlock();
        RunUntilIdle();
        lock.lock();
        running = false;
    }
}

void Mixer::RunUntilIdle() {
    const auto device = SoundDevice::Loudspeaker([this](std::span<StereoFrame> output) { Mix(output); });
    std::array<StereoFrame, SoundDevice::BLOCK_FRAMES> unheard;
    auto due = SteadyClock::now();
    while (true) {
        if (!device.IsOpen()) Mix(unheard);
        // After a suspend the missed time is skipped, not played in a rush.
        due = std::max(due, SteadyClock::now() - IDLE_CHECK_INTERVAL);
        due += device.IsOpen() ? IDLE_CHECK_INTERVAL : BLOCK_TIME;
        std::unique_lock lock(mutex);
        // A source that ends notifies nobody, so idleness is noticed when the wait runs out; only
        // the destructor cuts it short. On return the lock is released before the device closes,
        // which matters because closing waits for a callback that may need the mutex.
        if (changed.wait_until(lock, due, [this] { return !IsNeeded(); })) return;
    }
}

// The caller must hold the mutex.
bool Mixer::IsNeeded() const { return !quitting && (!sources.empty() || SteadyClock::now() < lastSound + linger); }

void Mixer::Mix(std::span<StereoFrame> output) {
    std::ranges::fill(output, StereoFrame{});
    const std::lock_guard lock(mutex);
    // Noted before ended sources are dropped, so the linger time counts from the last block that
    // had one.
    if (!sources.empty()) lastSound = SteadyClock::now();
    std::erase_if(sources, [&](const auto& source) { return !source->MixInto(output); });
    for (StereoFrame& frame : output) frame = {Limit(frame.left), Limit(frame.right)};
    for (OutputTap* tap : taps) tap->Hear(output);
}
