// A token lets one account log in, or join one channel, once. The client signs it, and the relay checks it with the
// key of the device that the account is using on the game link.
#pragma once

#include <optional>
#include <string>

#include "voice_wire/keys.h"

struct VoiceClaims {
    std::string account;
    std::string channel;  // empty in a login token
    uint64_t expiry = 0;  // seconds since 1970
    uint64_t serial = 0;  // random; tells a token that has been used already
};

struct VoiceToken {
    std::string bytes;
    // Never sent. The login's cipher is keyed with it, so a token that was overheard is of no use.
    VoiceKey secret{};
};

VoiceToken SignToken(const VoiceClaims& claims, const VoiceKey& key);

// The claims say whose key to verify the token with, and are not to be trusted until then.
std::optional<VoiceClaims> ReadClaims(std::string_view token);

// Gives the token's secret if it was signed with this key.
std::optional<VoiceKey> VerifyToken(std::string_view token, const VoiceKey& key);
