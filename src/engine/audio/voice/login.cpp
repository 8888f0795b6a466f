/*
 * Runs one account's session from the frame loop: RunOnce takes what the link has heard, then
 * advances the timers, and last runs the queued completions. The login is complete when a roster
 * arrives. An error from the link or a long silence ends in Drop, which reports the reason and
 * logs out.
 */
#include "engine/audio/voice/login.h"

#include <cmath>

#include "engine/audio/voice/link.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

constexpr double WISH_INTERVAL = 0.5;
constexpr double SILENCE_LIMIT = 8;

}  // namespace

VoiceLogin::VoiceLogin(VoiceAccountId account, const VoiceDevices& devices, const std::atomic<bool>& microphoneMuted)
    : account(std::move(account)), devices(devices), microphoneMuted(microphoneMuted) {}

VoiceLogin::~VoiceLogin() {
    Logout();
    // Channels are shared and may outlive the login, so they must not keep a pointer to it.
    for (const auto& [name, channel] : channels) channel->login = nullptr;
}

VoiceToken VoiceLogin::MakeToken(const VoiceKey& key, std::chrono::seconds validity) const {
    return MakeVoiceToken(account.name, {}, key, validity);
}

void VoiceLogin::BeginLogin(const QString& serverUrl, const VoiceToken& token, VoiceCompletion onComplete) {
    Logout();
    state = LoginState::LoggingIn;
    completion = std::move(onComplete);
    link = std::make_unique<VoiceLink>(serverUrl, token);
    wish = {};
    sinceHeard = sinceWish = 0;
}

void VoiceLogin::Logout() {
    if (current) current->Disconnect();
    state = LoginState::LoggedOut;
    completion = nullptr;
    // The link's destructor sends the logout.
    link.reset();
}

std::shared_ptr<VoiceChannel> VoiceLogin::GetChannel(const VoiceChannelId& id) {
    auto& channel = channels[id.name];
    if (!channel) channel = std::make_shared<VoiceChannel>(*this, id);
    return channel;
}

void VoiceLogin::DeleteChannel(const VoiceChannelId& id) {
    const auto deleted = channels.extract(id.name);
    if (!deleted) return;
    deleted.mapped()->Disconnect();
    deleted.mapped()->login = nullptr;
}

void VoiceLogin::RunOnce() {
    if (link) ReadNews();
    // Asked again, because ReadNews may have dropped the link.
    if (link) KeepTime();
    // Taken out of the member first, so that a callback which queues another event does not change
    // the list being walked; the new one waits for the next call.
    for (const auto& event : std::exchange(events, {})) LogErrorsOf(event);
}

void VoiceLogin::ReadNews() {
    const auto [roster, error] = link->TakeNews();
    if (!error.isEmpty()) return Drop(error);
    if (!roster) return;

    sinceHeard = 0;
    state = LoginState::LoggedIn;
    Complete(completion, {});
    // A roster that answers an earlier wish still proves that the relay is there, but the channel
    // must not follow it.
    if (current && roster->wish == wish.number) current->Follow(*roster);
}

// Frame lengths are added up, because a stall or a suspend says nothing about the relay.
void VoiceLogin::KeepTime() {
    sinceHeard += Clock::Delta();
    // Drop destroys the link, so nothing below may run after it.
    if (sinceHeard > SILENCE_LIMIT) return Drop("The voice relay does not answer");

    sinceWish += Clock::Delta();
    if (sinceWish >= WISH_INTERVAL) {
        sinceWish = 0;
        link->Send(wish);
    }

    // At 10 updates per second, a frame of 1/3 s adds 3.33: one report is made, the whole part is
    // thrown away and 0.33 is carried over, so a long frame causes no burst.
    updatesDue += Clock::Delta() * updatesPerSecond;
    if (updatesDue >= 1 && current) current->ReportEnergies();
    updatesDue -= std::floor(updatesDue);
}

void VoiceLogin::WishFor(VoiceChannel* channel, std::string token) {
    current = channel;
    wish = {wish.number + 1, std::move(token)};
    link->Send(wish);
}

void VoiceLogin::Drop(const QString& reason) {
    if (current) current->Drop(reason);
    // Must come before Logout, which clears the completion without reporting it.
    Complete(completion, reason);
    Logout();
}

void VoiceLogin::Complete(VoiceCompletion& waiting, const QString& failure) {
    if (waiting) events.push_back([report = std::exchange(waiting, nullptr), failure] { report({failure}); });
}
