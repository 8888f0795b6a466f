/*
 * Sets up players around a live server and steps their voice clients by hand. Hum's thread feeds a
 * microphone in real time, while RunFrame advances the clock and then runs each client once.
 * LogIn, Join and Listen block by running such frames through RunUntil until their condition
 * holds. A talker is added first, then logged in, then joined to a channel.
 */
#include "voice/support/talker.h"

#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "voice_wire/names.h"

using SteadyClock = std::chrono::steady_clock;

namespace {

// No one of them is an overtone of another.
constexpr double PITCHES[] = {440, 700, 1010, 1530};

VoiceDevices DevicesOf(Talker& talker, Talker::Microphone microphone) {
    if (microphone == Talker::Microphone::System) return {talker.mixer};
    // The lambda keeps a reference to the hum, so a Talker must stay at one address. The list that
    // holds the talkers never moves them.
    return {talker.mixer, [&hum = talker.hum](SoundDevice::Recording hear) { return hum.Open(std::move(hear)); }};
}

}  // namespace

// The handle owns the thread: dropping the last copy requests a stop and joins, which can take
// until the current block has been delivered.
std::shared_ptr<void> Hum::Open(SoundDevice::Recording hear) {
    return std::make_shared<std::jthread>([this, hear](const std::stop_token& stop) {
        // A device costs next to nothing, so the tone is worked out once: a whole number of hertz repeats each second.
        std::vector<int16_t> tone(SAMPLE_RATE);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<int16_t>(LEVEL * SPEECH_FULL_SCALE *
                                           std::sin(2 * std::numbers::pi * hertz * i / SAMPLE_RATE));
        }
        open = true;
        std::array<int16_t, SoundDevice::RECORDING_BLOCK_FRAMES> block;
        constexpr std::chrono::microseconds BLOCK_TIME(1'000'000LL * block.size() / SAMPLE_RATE);
        size_t position = 0;
        // Each start is derived from the one before and not from the present time, so late
        // wake-ups don't add up to a drift.
        for (auto start = SteadyClock::now(); !stop.stop_requested(); start += BLOCK_TIME) {
            // Silence rewinds the tone, so position is 0 just at the first block of a new stretch,
            // and onset is set once per stretch.
            if (!sounding) position = 0;
            const bool sounds = sounding;
            if (sounds && position == 0) onset = start;
            for (int16_t& sample : block) {
                sample = sounds ? tone[position++ % tone.size()] : 0;
            }
            std::this_thread::sleep_until(start + BLOCK_TIME);
            hear(block);
        }
        open = false;
    });
}

Talker::Talker(const ServerProcess& server, double hertz, Microphone microphone)
    : player(server),
      serverUrl(server.Url() + VOICE_ENDPOINT),
      hum{hertz},
      client(DevicesOf(*this, microphone)),
      login(client.GetLogin({"club", QString::fromStdString(VoiceAccountName(SEGMENT, player.id)), "example.org"})) {
    login.SetParticipantUpdatesPerSecond(5);
}

Conversation::Conversation() : gameChannel(PuzzleChannelName(SEGMENT, game)) {
    // Without a device the mixers keep time by themselves.
    qputenv("SDL_AUDIODRIVER", "none");
}

Talker& Conversation::Add(Talker::Microphone microphone) {
    // A fifth talker would get 440 Hz again, and Hears could not tell it from the first.
    Talker& talker = talkers.emplace_back(server, PITCHES[talkers.size() % std::size(PITCHES)], microphone);
    Admit(talker.player);
    return talker;
}

void Conversation::Admit(RawPlayer& player) const {
    player.Get("join_by_code", {{"join_code", instance["join_code"].Utf8()}});
    player.Link();
    player.JoinGame(game);
}

QString Conversation::LogIn(Talker& talker) {
    return Await([&](VoiceCompletion done) {
        talker.login.BeginLogin(talker.serverUrl, talker.login.MakeToken(talker.Key(), VALIDITY), done);
    });
}

QString Conversation::Join(Talker& talker, const std::string& channel) {
    talker.channel = talker.login.GetChannel({"club", QString::fromStdString(channel), "example.org"});
    // Both handlers are in place before BeginConnect, so participants announced while connecting
    // are not missed. mutedOnArrival is read as each one arrives, so it has to be filled before
    // that.
    talker.channel->onParticipantAdded = [&talker](const VoiceParticipants& participants, const QString& key) {
        VoiceParticipant& participant = *participants.at(key);
        participant.SetLocalMute(talker.mutedOnArrival.contains(participant.AccountName()));
    };
    talker.channel->onParticipantValueUpdated = [&talker](auto&, auto&, const VoiceParticipant& participant, auto&) {
        talker.energies[participant.AccountName()] = participant.AudioEnergy();
    };
    return Await([&](VoiceCompletion done) {
        talker.channel->BeginConnect(talker.channel->MakeToken(talker.Key(), VALIDITY), done);
    });
}

Talker& Conversation::Enter(Talker& talker) {
    VoiceResult{LogIn(talker)}.End();
    VoiceResult{Join(talker, gameChannel)}.End();
    return talker;
}

QString Conversation::Await(const std::function<void(VoiceCompletion)>& begin) {
    // No value means still waiting, whereas a held but empty string means success.
    std::optional<QString> failure;
    begin([&](const VoiceResult& result) { failure = result.failure; });
    if (!RunUntil([&] { return failure.has_value(); })) throw std::runtime_error("there was no completion");
    return *failure;
}

void Conversation::RunFrame(double seconds) {
    Clock::Advance(seconds);
    for (Talker& talker : talkers) talker.client.RunOnce();
}

bool Conversation::RunUntil(const std::function<bool()>& condition) {
    auto previous = SteadyClock::now();
    return Eventually([&] {
        const auto now = SteadyClock::now();
        // The exchange yields the real time since the previous poll, so polls 10 ms apart advance
        // the clock by 0.01.
        RunFrame(std::chrono::duration<double>(now - std::exchange(previous, now)).count());
        return condition();
    });
}

void Conversation::Listen(const Talker& talker, double seconds) {
    // The target is fixed before the first frame, so sound from earlier waits doesn't count
    // towards it.
    const size_t end = talker.ear.Heard().size() + static_cast<size_t>(seconds * SAMPLE_RATE);
    if (!RunUntil([&] { return talker.ear.Heard().size() >= end; })) throw std::runtime_error("nothing is playing");
}
