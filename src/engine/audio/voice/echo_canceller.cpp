#include "engine/audio/voice/echo_canceller.h"

#include <speex/speex_echo.h>

#include <algorithm>

namespace {

// Both devices' buffers and the ringing of a room.
constexpr int LONGEST_ECHO_SAMPLES = SAMPLE_RATE / 5;
constexpr size_t MAX_BACKLOG_SAMPLES = SAMPLE_RATE / 2;
constexpr int FRAMES_PER_BACKLOG_CHECK = 100;

}  // namespace

EchoCanceller::EchoCanceller()
    : filter(speex_echo_state_init(SPEECH_FRAME_SAMPLES, LONGEST_ECHO_SAMPLES), speex_echo_state_destroy) {
    int rate = SAMPLE_RATE;
    speex_echo_ctl(filter.get(), SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
}

void EchoCanceller::Hear(std::span<const StereoFrame> output) {
    const std::lock_guard lock(mutex);
    if (played.size() > MAX_BACKLOG_SAMPLES) played.clear();
    for (const auto& [left, right] : output) {
        played.push_back(static_cast<int16_t>((left + right) / 2 * SPEECH_FULL_SCALE));
    }
}

SpeechFrame EchoCanceller::Clean(const SpeechFrame& recorded) {
    SpeechFrame cleaned;
    speex_echo_cancellation(filter.get(), recorded.data(), TakePlayed().data(), cleaned.data());
    return cleaned;
}

SpeechFrame EchoCanceller::TakePlayed() {
    const std::lock_guard lock(mutex);
    DropSurplus();
    SpeechFrame frame{};
    const size_t count = std::min(played.size(), frame.size());
    std::copy_n(played.begin(), count, frame.begin());
    played.erase(played.begin(), played.begin() + count);
    return frame;
}

// The filter can only remove a sound that it was given before the echo came, so the queue must stay short. But each
// cut makes it learn the room anew, so only what has not been needed for a while is cut.
void EchoCanceller::DropSurplus() {
    leastBacklog = std::min(leastBacklog, played.size());
    if (framesCleaned++ % FRAMES_PER_BACKLOG_CHECK != 0) return;
    if (leastBacklog > 2 * SPEECH_FRAME_SAMPLES && leastBacklog <= played.size()) {
        played.erase(played.begin(), played.begin() + (leastBacklog - SPEECH_FRAME_SAMPLES));
    }
    leastBacklog = SIZE_MAX;
}
