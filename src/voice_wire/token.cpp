/*
 * Signs tokens and checks them by signing the same claims again. VerifyToken reads the claims,
 * rebuilds the whole token with the given key and compares the two. It looks at neither expiry nor
 * serial, which are left to its caller.
 */
#include "voice_wire/token.h"

#include <sodium.h>

#include "voice_wire/bytes.h"

namespace {

constexpr size_t SIGNATURE_SIZE = sizeof(VoiceKey);

}  // namespace

VoiceToken SignToken(const VoiceClaims& claims, const VoiceKey& key) {
    VoiceToken token;
    token.bytes =
        ByteWriter().AddText(claims.account).AddText(claims.channel).Add(claims.expiry).Add(claims.serial).bytes;
    // Both hashes cover the claims alone, so they must be taken before the signature is appended.
    token.secret = DeriveKey(key, "secret", token.bytes);
    const VoiceKey signature = DeriveKey(key, "signature", token.bytes);
    token.bytes.append(signature.begin(), signature.end());
    return token;
}

std::optional<VoiceClaims> ReadClaims(std::string_view token) {
    ByteReader in(token);
    const VoiceClaims claims{in.TakeText(), in.TakeText(), in.Take<uint64_t>(), in.Take<uint64_t>()};
    in.TakeRaw(SIGNATURE_SIZE);
    if (in.Failed() || !in.AtEnd()) return std::nullopt;
    return claims;
}

std::optional<VoiceKey> VerifyToken(std::string_view token, const VoiceKey& key) {
    const auto claims = ReadClaims(token);
    if (!claims) return std::nullopt;
    const VoiceToken genuine = SignToken(*claims, key);
    // The comparison takes the same time wherever the bytes differ, so timing does not tell how
    // much of a signature was right.
    if (sodium_memcmp(genuine.bytes.data(), token.data(), token.size()) != 0) return std::nullopt;
    return genuine.secret;
}
