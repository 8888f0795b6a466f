#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "engine/audio/mixer.h"
#include "engine/audio/voice/frame.h"

struct SpeexEchoState_;

// Takes what the loudspeaker played (voices, music, clicks) out of what the microphone hears.
class EchoCanceller final : public OutputTap {
public:
    EchoCanceller();

    void Hear(std::span<const StereoFrame> output) override;
    SpeechFrame Clean(const SpeechFrame& recorded);

private:
    SpeechFrame TakePlayed();
    void DropSurplus();

    std::unique_ptr<SpeexEchoState_, void (*)(SpeexEchoState_*)> filter;
    std::mutex mutex;
    std::deque<int16_t> played;
    size_t leastBacklog = SIZE_MAX;
    int64_t framesCleaned = 0;
};
