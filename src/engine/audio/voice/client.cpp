#include "engine/audio/voice/client.h"

void VoiceClient::RunOnce() {
    for (auto& [address, login] : logins) login.RunOnce();
}

VoiceLogin& VoiceClient::GetLogin(const VoiceAccountId& account) {
    return logins.try_emplace(account.Address(), account, devices, microphoneMuted).first->second;
}
