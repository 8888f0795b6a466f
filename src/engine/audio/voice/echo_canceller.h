#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "engine/audio/mixer.h"
#include "engine/audio/voice/frame.h"

struct SpeexEchoState_;
struct SpeexResamplerState_;

// Takes what the loudspeaker played (voices, music, clicks) out of what the microphone hears.
//
// It works in the band up to 8 kHz, which holds all that makes a voice clear, for a third of the processor time that
// the whole band would take; what it gives holds nothing above that band.
class EchoCanceller final : public OutputTap {
public:
    static constexpr int BAND_SAMPLE_RATE = 16000;

    EchoCanceller();

    void Hear(std::span<const StereoFrame> output) override;
    SpeechFrame Clean(const SpeechFrame& recorded);

private:
    static constexpr int BAND_FRAME_SAMPLES = BAND_SAMPLE_RATE / 50;
    using BandFrame = std::array<int16_t, BAND_FRAME_SAMPLES>;
    using Resampler = std::unique_ptr<SpeexResamplerState_, void (*)(SpeexResamplerState_*)>;

    BandFrame TakePlayed();
    void DropSurplus();

    std::unique_ptr<SpeexEchoState_, void (*)(SpeexEchoState_*)> filter;
    // The recording and what was played lag equally in the band, so that the echo keeps its place in the recording.
    Resampler recordedToBand;
    Resampler playedToBand;
    Resampler bandToSpeech;
    std::mutex mutex;
    std::deque<int16_t> played;  // in the band
    size_t leastBacklog = SIZE_MAX;
    int64_t framesCleaned = 0;
};
