// Voice chat through the real relay on loopback. The sound devices' own buffers are not part of any figure.
#include <algorithm>
#include <ctime>

#include "engine/audio/clip.h"
#include "scene.h"
#include "voice/support/bad_network.h"
#include "voice/support/raw_voice.h"
#include "voice/support/recording.h"
#include "voice/support/talker.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Odd, so that the sorted delays have a middle one: seven lie before index 7 and seven after it.
constexpr int BURSTS = 15;
constexpr int SPEAKERS = 7;
constexpr double SECONDS = 8;
constexpr auto FRAME_TIME = 20ms;

// Notes when a sound begins, and the longest silence within one.
class Stopwatch final : public OutputTap {
public:
    explicit Stopwatch(Mixer& mixer) : mixer(mixer) { mixer.AddTap(*this); }
    ~Stopwatch() override { mixer.RemoveTap(*this); }

    // Counts quiet samples in a row, on the left channel alone, and carries the count over from
    // one buffer to the next. A loud sample ends the run, and only a run longer than one speech
    // frame makes it an onset, so the hum's own passes through zero do not.
    void Hear(std::span<const StereoFrame> output) override {
        for (size_t i = 0; i < output.size(); ++i) {
            if (std::abs(output[i].left) < Hum::LEVEL / 10) {
                longestSilence = std::max(longestSilence.load(), ++silence);
            } else if (silence.exchange(0) > SPEECH_FRAME_SAMPLES) {
                // The sample's place in the buffer is added to the time. At a rate of 48000, i =
                // 480 would add 10 ms.
                onset = SteadyClock::now() + std::chrono::microseconds(1'000'000 * i / SAMPLE_RATE);
            }
        }
    }

    // Atomic, as the mixer's thread writes these while the measuring thread reads them.
    std::atomic<SteadyClock::time_point> onset;
    std::atomic<int> silence = 0;
    std::atomic<int> longestSilence = 0;

private:
    Mixer& mixer;
};

double MouthToEarMilliseconds() {
    Conversation conversation;
    Talker& mouth = conversation.Enter(conversation.Add());
    Talker& ear = conversation.Enter(conversation.Add());
    ear.hum.sounding = false;
    const Stopwatch stopwatch(ear.mixer);
    std::vector<double> delays;
    for (int burst = 0; burst < BURSTS; ++burst) {
        // The pause has to outlast a speech frame, or the next burst would set no new onset. The
        // sound also has to arrive within its 0.3 s, or the onset read would be that of the burst
        // before.
        mouth.hum.sounding = false;
        conversation.Listen(ear, 0.3);
        mouth.hum.sounding = true;
        conversation.Listen(ear, 0.3);
        delays.push_back((stopwatch.onset.load() - mouth.hum.onset.load()) / 1.0ms);
    }
    std::ranges::sort(delays);
    return delays[BURSTS / 2];
}

double LongestGapMilliseconds() {
    Conversation conversation;
    BadNetwork network(conversation.server.VoicePort());
    Talker& mouth = conversation.Enter(conversation.Add());
    Talker& ear = conversation.Add();
    // Set before Enter, so that the ear joins through the bad network while the mouth stays on the
    // direct way.
    ear.serverUrl = network.VoiceUrl();
    conversation.Enter(ear);
    conversation.Listen(ear, 1);
    // Begun only after a second of listening, so that the silence of joining does not count as a
    // gap.
    const Stopwatch stopwatch(ear.mixer);
    conversation.Listen(ear, SECONDS);
    if (!conversation.RunUntil([&] { return ear.Hears(mouth); })) throw std::runtime_error("nothing was heard");
    return 1000.0 * stopwatch.longestSilence / SAMPLE_RATE;
}

double ProcessorSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

// The share of one core that the process takes over some seconds of frames, apart from what `unmeasured` takes.
double ShareOfFrames(Conversation& conversation, const std::function<void(int frame)>& unmeasured) {
    // Process time at the end less that at the start, less the calling thread's time inside
    // `unmeasured`. From 2.0 s to 3.0 s with 0.2 s unmeasured, 0.8 s remain, a share of 0.1 over 8
    // s.
    double used = -ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
    auto due = SteadyClock::now();
    for (int frame = 0; frame < SECONDS * (1s / FRAME_TIME); ++frame) {
        used += ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
        unmeasured(frame);
        used -= ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
        conversation.RunFrame(FRAME_TIME / 1.0s);
        // Waits for a fixed timetable of 400 frames, so one late frame does not delay those after
        // it.
        std::this_thread::sleep_until(due += FRAME_TIME);
    }
    return (used + ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID)) / SECONDS;
}

// The floor: the microphone's, the mixer's and the frames' threads keeping time, with no voice chat.
double IdleCoreShare() {
    Conversation conversation;
    Talker& talker = conversation.Add();
    talker.mixer.RemoveTap(talker.ear);
    const auto microphone = talker.hum.Open([](auto) {});
    Clip({0.0f}).Play(1, 0, talker.mixer);
    return ShareOfFrames(conversation, [](int) {});
}

// One client that speaks, and hears seven others who send a recording.
double CoreShare() {
    Conversation conversation;
    // Encoded before the measurement starts. It must yield a packet for each frame, as at() throws
    // otherwise.
    const auto packets = Encode(VoiceLikeSound(SECONDS));
    std::list<RawPlayer> players;
    std::list<RawVoice> speakers;
    for (int i = 0; i < SPEAKERS; ++i) {
        conversation.Admit(players.emplace_back(conversation.server));
        speakers.emplace_back(players.back()).LogIn();
        speakers.back().Join(conversation.gameChannel);
    }
    Talker& talker = conversation.Enter(conversation.Add());
    talker.mixer.RemoveTap(talker.ear);

    const double share = ShareOfFrames(conversation, [&](int frame) {
        for (RawVoice& speaker : speakers) speaker.Say(packets.at(frame));
    });
    const auto audible = std::ranges::count_if(talker.energies, [](const auto& entry) { return entry.second > 0; });
    // A client that heard fewer would have less to do, and its share would look too good.
    if (audible != SPEAKERS + 1) throw std::runtime_error("not every speaker was heard");
    return share;
}

JsonObject Run() {
    // The braces evaluate in order, so no measurement adds to another's processor time.
    return {{"mouth_to_ear_ms", MouthToEarMilliseconds()},
            {"core_share", CoreShare()},
            {"idle_core_share", IdleCoreShare()},
            {"bad_network_longest_gap_ms", LongestGapMilliseconds()}};
}

const BenchScene SCENE("voice", Run);

}  // namespace
