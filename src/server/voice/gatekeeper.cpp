/*
 * Decides on voice logins and channel entry by combining what a token claims with what the hub
 * knows at that moment. Redeem checks a token and uses it up, and MayBeIn asks the hub again about
 * a channel, so the answer can change while a token is still current. The spent serials are kept
 * in memory per user.
 */
#include "server/voice/gatekeeper.h"

#include <algorithm>

#include "voice_wire/names.h"
#include "wire/numbers.h"

namespace server {
namespace {

// Forgetting older ones is safe: a login token is useless without its secret, and a channel token without a login.
constexpr size_t SERIALS_KEPT_PER_USER = 256;

// Takes the digits at the end, so "room-42" gives 42. For a name of digits alone, npos + 1 wraps
// to 0 and the whole name is parsed.
int NumberAtEnd(std::string_view name) {
    return ParseInt(name.substr(name.find_last_not_of("0123456789") + 1)).value_or(NO_ID);
}

}  // namespace

std::optional<Gatekeeper::Pass> Gatekeeper::Redeem(std::string_view token) {
    const auto claims = ReadClaims(token);
    if (!claims || claims->expiry <= static_cast<uint64_t>(Now())) return std::nullopt;
    const int userID = NumberAtEnd(claims->account);
    const std::string clientID = hub.ClientIDOf(userID);
    // Building the full name again from the number rejects any other prefix or spelling, as
    // MayBeIn does for channels.
    if (clientID.empty() || claims->account != VoiceAccountName(SEGMENT_ID, userID)) return std::nullopt;
    // The key depends on the client, so the claims have to be read before the token can be
    // verified.
    const auto secret = VerifyToken(token, DeviceVoiceKey(clientID, tokenKey));
    // Spend comes last, so that a token that fails verification uses up no serial.
    if (!secret || !Spend(userID, claims->serial)) return std::nullopt;
    return Pass{userID, claims->channel, *secret};
}

bool Gatekeeper::MayBeIn(int userID, const std::string& channel) const {
    const int id = NumberAtEnd(channel);
    if (channel == PuzzleChannelName(SEGMENT_ID, id)) return hub.IsInGame(userID, id);
    return channel == WorkshopChannelName(SEGMENT_ID, id) && hub.IsInGroup(userID, id);
}

bool Gatekeeper::Spend(int userID, uint64_t serial) {
    auto& spent = spentSerials[userID];
    if (std::ranges::count(spent, serial) > 0) return false;
    // The oldest serial goes first, which keeps the list at its limit.
    if (spent.size() == SERIALS_KEPT_PER_USER) spent.pop_front();
    spent.push_back(serial);
    return true;
}

}  // namespace server
