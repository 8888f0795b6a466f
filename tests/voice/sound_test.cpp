// The sound path without threads or sockets, so that a busy machine cannot make a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/audio/voice/echo_canceller.h"
#include "engine/audio/voice/speaker.h"
#include "voice/support/recording.h"

namespace {

constexpr int BLOCK = SAMPLE_RATE / 100;

// The loudness of each 10 ms that is played, when packet n is sent after 20 n ms and `delayOf` gives its time on the
// way in ms, or -1 for never.
std::vector<double> Play(const std::vector<std::string>& packets, const std::function<int(int)>& delayOf) {
    std::multimap<int, int> arrivals;
    for (int n = 0; n < std::ssize(packets); ++n) {
        if (const int delay = delayOf(n); delay >= 0) arrivals.emplace(20 * n + delay, n);
    }
    VoiceSpeaker speaker;
    std::vector<double> levels;
    auto next = arrivals.begin();
    for (int now = 0; now < 20 * std::ssize(packets); now += 10) {
        for (; next != arrivals.end() && next->first <= now; ++next)
            speaker.Receive(next->second, packets[next->second]);
        std::array<StereoFrame, BLOCK> block{};
        speaker.MixInto(block);
        double power = 0;
        for (const StereoFrame& frame : block) power += frame.left * frame.left;
        levels.push_back(std::sqrt(power / BLOCK));
    }
    return levels;
}

TEST(VoiceSound, StaysContinuousThroughLossAndJitter) {
    const auto packets = Encode(VoiceLikeSound(20));
    const double clean = Play(packets, [](int) { return 0; }).back();
    ASSERT_GT(clean, 0.04);

    std::mt19937 random;
    const auto levels = Play(packets, [&](int) { return random() % 100 < 5 ? -1 : static_cast<int>(random() % 41); });
    EXPECT_GT(*std::min_element(levels.begin() + 20, levels.end()), clean / 5);
}

TEST(VoiceSound, FallsSilentDuringAMuteAndReturnsAtOnce) {
    const auto packets = Encode(VoiceLikeSound(6));
    for (const int mutedFrames : {15, 200}) {
        const int end = 50 + mutedFrames;
        const auto levels = Play(packets, [&](int n) { return n >= 50 && n < end ? -1 : 0; });
        EXPECT_EQ(levels[2 * end - 1], 0) << mutedFrames;
        EXPECT_GT(levels[2 * end + 10], 0.02) << mutedFrames;
    }
}

TEST(VoiceSound, TheLoudspeakersEchoIsTakenOut) {
    constexpr size_t ECHO_DELAY = SAMPLE_RATE * 60 / 1000;
    const auto played = VoiceLikeSound(8);
    EchoCanceller canceller;
    // What played while the microphone was still opening must not put the two out of step.
    canceller.Hear(std::vector<StereoFrame>(SAMPLE_RATE / 4));

    double echo = 0;
    double left = 0;
    for (size_t start = 0; start < played.size(); start += SPEECH_FRAME_SAMPLES) {
        std::array<StereoFrame, SPEECH_FRAME_SAMPLES> output;
        SpeechFrame recorded;
        for (size_t i = 0; i < output.size(); ++i) {
            output[i].left = output[i].right = played[start + i] / SPEECH_FULL_SCALE;
            recorded[i] = start + i < ECHO_DELAY ? 0 : played[start + i - ECHO_DELAY] / 2;
        }
        canceller.Hear(output);
        const SpeechFrame cleaned = canceller.Clean(recorded);
        if (start < played.size() - SAMPLE_RATE) continue;
        for (const int sample : recorded) echo += sample * sample;
        for (const int sample : cleaned) left += sample * sample;
    }
    EXPECT_GT(10 * std::log10(echo / left), 20);
}

}  // namespace
