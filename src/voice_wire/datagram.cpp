/*
 * Packs voice messages into encrypted datagrams and opens them again. The first byte tells a
 * greeting from a sealed datagram. A VoiceCipher's Seal numbers, serializes and encrypts a
 * message; the other side's Open authenticates it before IsFirstSight and the control counter
 * decide whether it is still news. Both sides must be built with the same secret and session.
 */
#include "voice_wire/datagram.h"

#include <sodium.h>

#include "voice_wire/bytes.h"

namespace {

constexpr uint8_t GREETING = 1;
constexpr uint8_t SEALED = 2;
// Kind, session and counter: 1 + 2 * 8 = 17 bytes. With a 12-byte nonce the offset below is 5, so
// the nonce is four bytes of the session and the whole counter.
constexpr size_t HEADER_SIZE = sizeof SEALED + 2 * sizeof(uint64_t);
constexpr size_t TAG_SIZE = crypto_aead_chacha20poly1305_ietf_ABYTES;
// The nonce is the end of the header, which holds the counter.
constexpr size_t NONCE_OFFSET = HEADER_SIZE - crypto_aead_chacha20poly1305_ietf_NPUBBYTES;

const unsigned char* Input(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Output(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

VoiceKey DirectionKey(const VoiceKey& secret, uint64_t session, bool toRelay) {
    return DeriveKey(secret, toRelay ? "to relay" : "to client", ByteWriter().Add(session).bytes);
}

}  // namespace

std::string Greeting(std::string_view loginToken) { return ByteWriter().Add(GREETING).AddRaw(loginToken).bytes; }

std::optional<std::string_view> TokenOfGreeting(std::string_view datagram) {
    ByteReader in(datagram);
    if (in.Take<uint8_t>() != GREETING) return std::nullopt;
    return in.TakeRest();
}

std::optional<uint64_t> SessionOfDatagram(std::string_view datagram) {
    ByteReader in(datagram);
    if (datagram.size() < HEADER_SIZE + TAG_SIZE || in.Take<uint8_t>() != SEALED) return std::nullopt;
    return in.Take<uint64_t>();
}

// The two sides pass opposite flags, so the client's sendKey is the relay's receiveKey and the
// reverse.
VoiceCipher::VoiceCipher(Side side, const VoiceKey& secret, uint64_t session)
    : session(session),
      sendKey(DirectionKey(secret, session, side == Side::Client)),
      receiveKey(DirectionKey(secret, session, side == Side::Relay)) {}

std::string VoiceCipher::Seal(const VoiceMessage& message) {
    // Counting first makes the first counter 1. A counter must not repeat under one sendKey,
    // because it is what makes the nonce unique.
    const std::string header = ByteWriter().Add(SEALED).Add(session).Add(++sent).bytes;
    const std::string plain = WriteMessage(message);
    std::string sealed(plain.size() + TAG_SIZE, '\0');
    crypto_aead_chacha20poly1305_ietf_encrypt(Output(sealed), nullptr, Input(plain), plain.size(), Input(header),
                                              HEADER_SIZE, nullptr, Input(header) + NONCE_OFFSET, sendKey.data());
    return header + sealed;
}

std::optional<VoiceMessage> VoiceCipher::Open(std::string_view datagram) {
    // Passing this also means at least 33 bytes, so subtracting TAG_SIZE below cannot wrap around.
    if (SessionOfDatagram(datagram) != session) return std::nullopt;
    const std::string_view sealed = datagram.substr(HEADER_SIZE);
    std::string plain(sealed.size() - TAG_SIZE, '\0');
    if (crypto_aead_chacha20poly1305_ietf_decrypt(Output(plain), nullptr, nullptr, Input(sealed), sealed.size(),
                                                  Input(datagram), HEADER_SIZE, Input(datagram) + NONCE_OFFSET,
                                                  receiveKey.data()) != 0) {
        return std::nullopt;
    }

    const auto counter = ByteReader(datagram.substr(HEADER_SIZE - sizeof sent)).Take<uint64_t>();
    auto message = ReadMessage(plain);
    // The counter is recorded only after decryption has succeeded, so a forged datagram cannot
    // move the window.
    if (!message || !IsFirstSight(counter)) return std::nullopt;
    if (std::holds_alternative<VoiceSpeech>(*message)) return message;
    if (counter < newestControl) return std::nullopt;
    newestControl = counter;
    return message;
}

bool VoiceCipher::IsFirstSight(uint64_t counter) {
    if (counter > newest) {
        // When newest goes from 10 to 13, the bits move up by three and counter 10 goes from bit 0
        // to bit 3. A jump of 256 or more clears them all.
        seen <<= counter - newest;
        newest = counter;
    }
    const uint64_t age = newest - counter;
    if (age >= REPLAY_WINDOW || seen[age]) return false;
    seen[age] = true;
    return true;
}
