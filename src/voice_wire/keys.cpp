/*
 * Derives voice keys by keyed hashing and draws random numbers, starting libsodium before either.
 */
#include "voice_wire/keys.h"

#include <sodium.h>

#include <stdexcept>

#include "voice_wire/bytes.h"

namespace {

void StartSodium() {
    // The static runs sodium_init once, even with several threads; after a failure every later
    // call throws too.
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("libsodium could not be started");
}

}  // namespace

VoiceKey DeviceVoiceKey(std::string_view clientID, std::string_view tokenKey) {
    // The inner call turns a setting of any length into the 32-byte key that the outer call needs.
    return DeriveKey(DeriveKey({}, "token key", tokenKey), "device", clientID);
}

VoiceKey DeriveKey(const VoiceKey& key, std::string_view purpose, std::string_view data) {
    StartSodium();
    const std::string input = ByteWriter().AddText(purpose).AddRaw(data).bytes;
    VoiceKey derived;
    crypto_generichash(derived.data(), derived.size(), reinterpret_cast<const unsigned char*>(input.data()),
                       input.size(), key.data(), key.size());
    return derived;
}

uint64_t RandomNumber() {
    StartSodium();
    uint64_t number = 0;
    randombytes_buf(&number, sizeof number);
    return number;
}
