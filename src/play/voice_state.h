#pragma once

#include <QString>
#include <memory>

class VoiceChannel;
class VoiceClient;
class VoiceLogin;

// The user's place in voice chat. The client is made when voice is first wanted, and kept.
struct VoiceState {
    VoiceState();
    ~VoiceState();

    std::unique_ptr<VoiceClient> voiceClient;
    VoiceLogin* voiceLoginSession = nullptr;
    std::shared_ptr<VoiceChannel> voiceChannelSession;
    QString voiceChannel;  // The one that the user is in or joining.

    bool voiceEnabled = true;
    bool voicePaused = false;
    double prevCheckVoiceStatusTime = 0;
};
