/*
 * Turns voice messages into bytes and back. WriteMessage puts the variant's index first and lets
 * the matching Write overload add the fields; ReadMessage uses that index to pick a reader from
 * READERS. Each reader must take the fields in the order in which its Write adds them.
 */
#include "voice_wire/messages.h"

#include "voice_wire/bytes.h"

namespace {

void Write(ByteWriter& out, const VoiceWish& wish) { out.Add(wish.number).AddText(wish.channelToken); }
// Braces evaluate their items from left to right, which keeps the reads in wire order; function
// arguments would not.
VoiceMessage ReadWish(ByteReader& in) { return VoiceWish{in.Take<uint32_t>(), in.TakeText()}; }

void Write(ByteWriter& out, const VoiceRoster& roster) {
    out.Add(roster.wish).Add(roster.ownSeat);
    for (const auto& participant : roster.participants) out.Add(participant.seat).AddText(participant.account);
}
VoiceMessage ReadRoster(ByteReader& in) {
    // No participant count is sent: the pairs run to the end of the message, so nothing can follow
    // them.
    VoiceRoster roster{in.Take<uint32_t>(), in.Take<VoiceSeat>()};
    while (!in.AtEnd()) roster.participants.push_back({in.Take<VoiceSeat>(), in.TakeText()});
    return roster;
}

void Write(ByteWriter& out, const VoiceSpeech& speech) { out.Add(speech.seat).Add(speech.frame).AddText(speech.opus); }
VoiceMessage ReadSpeech(ByteReader& in) {
    return VoiceSpeech{in.Take<VoiceSeat>(), in.Take<uint32_t>(), in.TakeText()};
}

void Write(ByteWriter&, const VoiceLogout&) {}
VoiceMessage ReadLogout(ByteReader&) { return VoiceLogout{}; }

// The order must be that of the VoiceMessage variant. The assertion below checks only the count.
constexpr VoiceMessage (*READERS[])(ByteReader&) = {ReadWish, ReadRoster, ReadSpeech, ReadLogout};
static_assert(std::size(READERS) == std::variant_size_v<VoiceMessage>);

}  // namespace

std::string WriteMessage(const VoiceMessage& message) {
    ByteWriter out;
    out.Add(static_cast<uint8_t>(message.index()));
    std::visit([&](const auto& content) { Write(out, content); }, message);
    return out.bytes;
}

std::optional<VoiceMessage> ReadMessage(std::string_view bytes) {
    ByteReader in(bytes);
    const size_t kind = in.Take<uint8_t>();
    if (kind >= std::size(READERS)) return std::nullopt;
    VoiceMessage message = READERS[kind](in);
    // Failed covers a message that is cut short, AtEnd one with bytes left over.
    if (in.Failed() || !in.AtEnd()) return std::nullopt;
    return message;
}
