#include "engine/audio/voice/channel.h"

#include <algorithm>

#include "engine/audio/voice/capture.h"
#include "engine/audio/voice/link.h"
#include "engine/audio/voice/login.h"
#include "engine/audio/voice/speaker.h"
#include "engine/core/clock.h"

VoiceToken MakeVoiceToken(const QString& account, const QString& channel, const VoiceKey& key,
                          std::chrono::seconds validity) {
    const auto expiry = static_cast<uint64_t>(Clock::Unix()) + validity.count();
    return SignToken({account.toStdString(), channel.toStdString(), expiry, RandomNumber()}, key);
}

void VoiceParticipant::SetLocalMute(bool muted) {
    if (speaker) speaker->muted = muted;
}

VoiceChannel::VoiceChannel(VoiceLogin& login, VoiceChannelId id)
    : id(std::move(id)), login(&login), accountName(login.account.name) {}

VoiceChannel::~VoiceChannel() = default;

VoiceToken VoiceChannel::MakeToken(const VoiceKey& key, std::chrono::seconds validity) const {
    return MakeVoiceToken(accountName, id.name, key, validity);
}

void VoiceChannel::BeginConnect(const VoiceToken& token, VoiceCompletion onComplete) {
    if (!login) throw std::logic_error("The voice channel has been deleted");
    if (login->current) login->current->Disconnect();
    completion = std::move(onComplete);
    if (login->state != VoiceLogin::LoginState::LoggedIn) return Complete("Not logged in");
    state = AudioState::Connecting;
    login->WishFor(this, token.bytes);
}

void VoiceChannel::Disconnect() {
    completion = nullptr;
    if (state == AudioState::Disconnected) return;
    state = AudioState::Disconnected;
    capture.reset();
    while (!participants.empty()) Remove(participants.begin()->first);
    login->WishFor(nullptr, {});
}

void VoiceChannel::Drop(const QString& reason) {
    Complete(reason);
    Disconnect();
}

void VoiceChannel::Complete(const QString& failure) { login->Complete(completion, failure); }

void VoiceChannel::Follow(const VoiceRoster& roster) {
    if (roster.ownSeat == NO_SEAT) return Drop("The voice relay refused the channel");
    if (state == AudioState::Connecting) StartSpeaking(roster.ownSeat);

    for (const auto& [key, participant] : VoiceParticipants(participants)) {
        if (std::ranges::count(roster.participants, participant->seat, &VoiceRoster::Participant::seat) == 0)
            Remove(key);
    }
    for (const auto& present : roster.participants) Add(present, present.seat == roster.ownSeat);
}

void VoiceChannel::StartSpeaking(VoiceSeat seat) {
    const auto send = [&link = *login->link, seat](uint32_t frame, std::string opus) {
        link.Send(VoiceSpeech{seat, frame, std::move(opus)});
    };
    capture = std::make_unique<VoiceCapture>(login->devices, login->microphoneMuted, send);
    state = AudioState::Connected;
    Complete({});
}

void VoiceChannel::Add(const VoiceRoster::Participant& arrival, bool isUser) {
    const VoiceAccountId account{id.issuer, QString::fromStdString(arrival.account), id.domain};
    if (participants.contains(account.Address())) return;
    const auto participant = participants[account.Address()] = std::make_shared<VoiceParticipant>();
    participant->account = account;
    participant->seat = arrival.seat;
    if (!isUser) participant->speaker = std::make_shared<VoiceSpeaker>();

    login->events.push_back([this, alive = shared_from_this(), participant] {
        if (Holds(*participant) && onParticipantAdded) onParticipantAdded(participants, participant->Address());
        if (!Holds(*participant) || !participant->speaker) return;
        login->link->AddSpeaker(participant->seat, participant->speaker);
        login->devices.mixer.Play(participant->speaker);
    });
}

void VoiceChannel::Remove(const QString& key) {
    const auto participant = participants.extract(key).mapped();
    // Otherwise whatever shows the level would stay lit.
    SetEnergy(participant, 0);
    if (!participant->speaker) return;
    login->link->RemoveSpeaker(participant->seat);
    login->devices.mixer.Stop(*participant->speaker);
}

bool VoiceChannel::Holds(const VoiceParticipant& participant) const {
    const auto found = participants.find(participant.Address());
    return found != participants.end() && found->second.get() == &participant;
}

void VoiceChannel::ReportEnergies() {
    for (const auto& [key, participant] : participants) {
        SetEnergy(participant, participant->speaker ? participant->speaker->TakeEnergy() : capture->TakeEnergy());
    }
}

void VoiceChannel::SetEnergy(const std::shared_ptr<VoiceParticipant>& participant, double energy) {
    if (std::exchange(participant->energy, energy) == energy) return;
    login->events.push_back([this, alive = shared_from_this(), participant] {
        if (!onParticipantValueUpdated) return;
        onParticipantValueUpdated(participants, participant->Address(), *participant, VoiceParticipant::AUDIO_ENERGY);
    });
}
