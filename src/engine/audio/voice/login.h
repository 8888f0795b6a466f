#pragma once

#include <atomic>
#include <vector>

#include "engine/audio/voice/channel.h"

class VoiceLink;
struct VoiceDevices;

// One account's session with the relay. It is in at most one channel, and logs itself out when the relay falls silent.
class VoiceLogin {
public:
    enum class LoginState { LoggedOut, LoggingIn, LoggedIn };

    VoiceLogin(VoiceAccountId account, const VoiceDevices& devices, const std::atomic<bool>& microphoneMuted);
    ~VoiceLogin();

    LoginState State() const { return state; }
    // Until this is called, no property is reported.
    void SetParticipantUpdatesPerSecond(double rate) { updatesPerSecond = rate; }

    VoiceToken MakeToken(const VoiceKey& key, std::chrono::seconds validity) const;

    // `serverUrl` is the service's VOICE_ENDPOINT. The relay does not answer a bad token, so that fails by time-out.
    void BeginLogin(const QString& serverUrl, const VoiceToken& token, VoiceCompletion onComplete);
    void Logout();

    // Makes the connection if there is none yet.
    std::shared_ptr<VoiceChannel> GetChannel(const VoiceChannelId& id);
    void DeleteChannel(const VoiceChannelId& id);

    const VoiceAccountId account;

private:
    friend class VoiceChannel;
    friend class VoiceClient;

    void RunOnce();
    void ReadNews();
    void KeepTime();
    void WishFor(VoiceChannel* channel, std::string token);
    void Drop(const QString& reason);
    void Complete(VoiceCompletion& waiting, const QString& failure);

    const VoiceDevices& devices;
    const std::atomic<bool>& microphoneMuted;
    LoginState state = LoginState::LoggedOut;
    VoiceCompletion completion;
    std::unique_ptr<VoiceLink> link;
    std::map<QString, std::shared_ptr<VoiceChannel>> channels;
    VoiceChannel* current = nullptr;
    VoiceWish wish;
    // Callbacks may log out or leave, so they wait here until nothing is half done.
    std::vector<std::function<void()>> events;
    double updatesPerSecond = 0;
    double sinceHeard = 0;
    double sinceWish = 0;
    double updatesDue = 0;
};
