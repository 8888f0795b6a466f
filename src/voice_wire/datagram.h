// The two kinds of voice datagram:
//
//     greeting:  1, login token
//     sealed:    2, session number (8 bytes), counter (8 bytes), message under ChaCha20-Poly1305
//
// A client greets until it is answered. The relay draws the session number, and both sides derive a key for each
// direction from that and the token's secret, so no two sessions share keys even if a greeting is played back.
#pragma once

#include <bitset>

#include "voice_wire/keys.h"
#include "voice_wire/messages.h"

constexpr size_t MAX_DATAGRAM_BYTES = 65536;

std::string Greeting(std::string_view loginToken);
std::optional<std::string_view> TokenOfGreeting(std::string_view datagram);

std::optional<uint64_t> SessionOfDatagram(std::string_view datagram);

// One side of a session.
class VoiceCipher {
public:
    enum class Side { Client, Relay };

    VoiceCipher(Side side, const VoiceKey& secret, uint64_t session);

    std::string Seal(const VoiceMessage& message);

    // Gives nothing for a datagram that is forged, damaged or seen before. Speech may come out of order; any other
    // message is dropped once a later one of those has arrived, since that says all there is to know.
    std::optional<VoiceMessage> Open(std::string_view datagram);

private:
    static constexpr size_t REPLAY_WINDOW = 256;

    bool IsFirstSight(uint64_t counter);

    uint64_t session;
    VoiceKey sendKey;
    VoiceKey receiveKey;
    uint64_t sent = 0;
    uint64_t newest = 0;
    uint64_t newestControl = 0;
    std::bitset<REPLAY_WINDOW> seen;  // bit n stands for the counter `newest - n`
};
