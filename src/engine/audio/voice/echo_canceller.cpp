#include "engine/audio/voice/echo_canceller.h"

#include <speex/speex_echo.h>
#include <speex/speex_resampler.h>

#include <algorithm>

namespace {

// Both devices' buffers and the ringing of a room.
constexpr int LONGEST_ECHO_SAMPLES = EchoCanceller::BAND_SAMPLE_RATE / 5;
constexpr size_t MAX_BACKLOG_SAMPLES = EchoCanceller::BAND_SAMPLE_RATE / 2;
constexpr int FRAMES_PER_BACKLOG_CHECK = 100;
// Good enough for speech, for little processor time.
constexpr int RESAMPLER_QUALITY = SPEEX_RESAMPLER_QUALITY_VOIP;

SpeexResamplerState_* CreateResampler(int from, int to) {
    SpeexResamplerState_* resampler = speex_resampler_init(1, from, to, RESAMPLER_QUALITY, nullptr);
    if (!resampler) throw std::bad_alloc();
    return resampler;
}

// Gives as many samples as `from` holds time for, and leaves the rest of `to` as it was.
size_t Resample(SpeexResamplerState_* resampler, std::span<const int16_t> from, std::span<int16_t> to) {
    auto fromSize = static_cast<spx_uint32_t>(from.size());
    auto toSize = static_cast<spx_uint32_t>(to.size());
    speex_resampler_process_int(resampler, 0, from.data(), &fromSize, to.data(), &toSize);
    return toSize;
}

}  // namespace

EchoCanceller::EchoCanceller()
    : filter(speex_echo_state_init(BAND_FRAME_SAMPLES, LONGEST_ECHO_SAMPLES), speex_echo_state_destroy),
      recordedToBand(CreateResampler(SAMPLE_RATE, BAND_SAMPLE_RATE), speex_resampler_destroy),
      playedToBand(CreateResampler(SAMPLE_RATE, BAND_SAMPLE_RATE), speex_resampler_destroy),
      bandToSpeech(CreateResampler(BAND_SAMPLE_RATE, SAMPLE_RATE), speex_resampler_destroy) {
    if (!filter) throw std::bad_alloc();
    int rate = BAND_SAMPLE_RATE;
    speex_echo_ctl(filter.get(), SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
}

void EchoCanceller::Hear(std::span<const StereoFrame> output) {
    std::array<int16_t, SPEECH_FRAME_SAMPLES> mono;
    std::array<int16_t, SPEECH_FRAME_SAMPLES> band;
    const std::lock_guard lock(mutex);
    if (played.size() > MAX_BACKLOG_SAMPLES) played.clear();
    while (!output.empty()) {
        const size_t count = std::min(output.size(), mono.size());
        for (size_t i = 0; i < count; ++i) {
            mono[i] = static_cast<int16_t>((output[i].left + output[i].right) / 2 * SPEECH_FULL_SCALE);
        }
        const size_t inBand = Resample(playedToBand.get(), std::span(mono).first(count), band);
        played.insert(played.end(), band.begin(), band.begin() + inBand);
        output = output.subspan(count);
    }
}

SpeechFrame EchoCanceller::Clean(const SpeechFrame& recorded) {
    BandFrame band{};
    Resample(recordedToBand.get(), recorded, band);
    BandFrame cleaned;
    speex_echo_cancellation(filter.get(), band.data(), TakePlayed().data(), cleaned.data());
    SpeechFrame speech{};
    Resample(bandToSpeech.get(), cleaned, speech);
    return speech;
}

EchoCanceller::BandFrame EchoCanceller::TakePlayed() {
    const std::lock_guard lock(mutex);
    DropSurplus();
    BandFrame frame{};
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
    if (leastBacklog > 2 * BAND_FRAME_SAMPLES && leastBacklog <= played.size()) {
        played.erase(played.begin(), played.begin() + (leastBacklog - BAND_FRAME_SAMPLES));
    }
    leastBacklog = SIZE_MAX;
}
