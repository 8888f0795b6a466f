#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/audio/sound_source.h"

// The system's default loudspeaker or microphone, running for as long as this object lives.
class SoundDevice {
public:
    static constexpr int BLOCK_FRAMES = SAMPLE_RATE / 100;
    // The microphone's blocks are frames of speech, 20 ms: speech cannot be encoded any sooner, and waking half as
    // often saves processor time.
    static constexpr int RECORDING_BLOCK_FRAMES = SAMPLE_RATE / 50;

    // Both run on the device's own thread, a block at a time.
    using Playback = std::function<void(std::span<StereoFrame>)>;
    using Recording = std::function<void(std::span<const std::int16_t>)>;

    static SoundDevice Loudspeaker(Playback fill);
    static SoundDevice Microphone(Recording hear);

    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    ~SoundDevice();

    // False on a machine that has no such device.
    bool IsOpen() const { return id != 0; }

private:
    enum class Direction { Out, In };
    using Transfer = std::function<void(void* block, std::size_t bytes)>;

    SoundDevice(Direction direction, Transfer transfer);

    Transfer transfer;
    std::uint32_t id = 0;
};
