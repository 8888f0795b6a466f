/*
 * Draws random tokens, codes and numbers, and hashes data and passwords, with libsodium. Tokens
 * and fingerprints leave as hexadecimal text through one helper. Hashing a password and checking
 * one pass through the same gate, because each holds much memory while it runs.
 */
#include "server/secrets.h"

#include <sodium.h>

#include <array>
#include <span>
#include <stdexcept>

#include "server/gate.h"

namespace server {
namespace {

constexpr std::string_view CODE_ALPHABET = "abcdefghjkmnpqrstuvwxyz23456789";
constexpr size_t TOKEN_BYTES = 16;
constexpr int PASSWORD_PASSES = 2;
constexpr size_t PASSWORD_MEMORY = 19 << 20;
constexpr int PARALLEL_HASHES = 4;

Gate hashing(PARALLEL_HASHES);

std::string Hex(std::span<const unsigned char> bytes) {
    std::string text(2 * bytes.size(), ' ');
    // The NUL that sodium_bin2hex adds lands on the string's own terminator, hence the 1: 16 bytes
    // give 32 characters.
    sodium_bin2hex(text.data(), text.size() + 1, bytes.data(), bytes.size());
    return text;
}

}  // namespace

std::string RandomToken() {
    std::array<unsigned char, TOKEN_BYTES> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return Hex(bytes);
}

std::string RandomCode(size_t length) {
    std::string code(length, ' ');
    for (char& c : code) c = CODE_ALPHABET[randombytes_uniform(CODE_ALPHABET.size())];
    return code;
}

int RandomInRange(int lowest, int highest) {
    // Both ends are included: for 1 to 6 the draw is 0 to 5. The highest must not be below the
    // lowest.
    return lowest + static_cast<int>(randombytes_uniform(highest - lowest + 1));
}

std::string Fingerprint(std::string_view bytes) {
    std::array<unsigned char, crypto_generichash_BYTES> hash;
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    return Hex(hash);
}

std::string HashPassword(std::string_view password) {
    const std::scoped_lock turn(hashing);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), PASSWORD_PASSES, PASSWORD_MEMORY,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("no memory to hash a password");
    }
    // The text carries its own random salt and settings, so hashing a password again gives another
    // text; compare with PasswordMatches.
    return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
    const std::scoped_lock turn(hashing);
    return !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
