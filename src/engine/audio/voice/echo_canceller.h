#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "engine/audio/mixer.h"
#include "engine/audio/voice/frame.h"

struct SpeexEchoState_;
struct SpeexResamplerState_;

// Takes what the loudspeaker played (voices, music, clicks) out of what the microphone hears, in the band in which
// speech is sent.
class EchoCanceller final : public OutputTap {
public:
    EchoCanceller();

    void Hear(std::span<const StereoFrame> output) override;
    SentFrame Clean(const SpeechFrame& recorded);

private:
    using Resampler = std::unique_ptr<SpeexResamplerState_, void (*)(SpeexResamplerState_*)>;

    SentFrame TakePlayed();
    void DropSurplus();

    std::unique_ptr<SpeexEchoState_, void (*)(SpeexEchoState_*)> filter;
    // Both lag by the same time, so that the echo keeps its place in the recording.
    Resampler recordedBand;
    Resampler playedBand;
    std::mutex mutex;
    std::deque<int16_t> played;  // in the sent band
    size_t leastBacklog = SIZE_MAX;
    int64_t framesCleaned = 0;
};
