#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using VoiceKey = std::array<unsigned char, 32>;

// The key that signs a device's tokens. `tokenKey` is the setting, which may be empty. The client id always goes in,
// because a key that every player holds would let each of them speak as any other.
VoiceKey DeviceVoiceKey(std::string_view clientID, std::string_view tokenKey);

// A keyed hash. Different purposes give unrelated results.
VoiceKey DeriveKey(const VoiceKey& key, std::string_view purpose, std::string_view data);

uint64_t RandomNumber();
