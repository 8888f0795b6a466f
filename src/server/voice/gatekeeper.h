// Who may log in to the voice relay, and who may be in a channel. The game link has the last word on both.
#pragma once

#include <deque>

#include "server/relay/hub.h"
#include "voice_wire/token.h"

namespace server {

class Gatekeeper {
public:
    struct Pass {
        int userID = NO_ID;
        std::string channel;  // empty for a login
        VoiceKey secret;
    };

    Gatekeeper(const Hub& hub, std::string tokenKey) : hub(hub), tokenKey(std::move(tokenKey)) {}

    // Honours a token that is genuine and current, once.
    std::optional<Pass> Redeem(std::string_view token);
    bool MayBeIn(int userID, const std::string& channel) const;

private:
    bool Spend(int userID, uint64_t serial);

    const Hub& hub;
    const std::string tokenKey;
    std::unordered_map<int, std::deque<uint64_t>> spentSerials;
};

}  // namespace server
