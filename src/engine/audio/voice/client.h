// Voice chat: a client has logins, a login has channels, and a channel has participants.
//
// All of it is used from the main thread, and every completion and event is delivered inside RunOnce. Speech itself
// takes other threads from the microphone to the loudspeaker, so the frame rate has no bearing on it.
#pragma once

#include "engine/audio/voice/capture.h"
#include "engine/audio/voice/login.h"

// Destroying it logs out and closes the microphone.
class VoiceClient {
public:
    explicit VoiceClient(VoiceDevices devices = {}) : devices(std::move(devices)) {}

    // To be called once in every frame.
    void RunOnce();

    void SetMicrophoneMuted(bool muted) { microphoneMuted = muted; }

    // The same account always gives the same login, which lasts as long as the client.
    VoiceLogin& GetLogin(const VoiceAccountId& account);

private:
    const VoiceDevices devices;
    std::atomic<bool> microphoneMuted = false;
    std::map<QString, VoiceLogin> logins;
};
