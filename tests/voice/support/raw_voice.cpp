/*
 * Talks to the relay through a bare loopback socket. A signed token goes out in LogIn, which
 * builds the cipher; from then on Send seals and Read opens each datagram. Read sorts what arrives
 * into the roster and the heard speech, and Join and Drain wait on the roster's wish number. LogIn
 * has to come first, since Send and Read throw without a cipher.
 */
#include "voice/support/raw_voice.h"

#include <QNetworkDatagram>

#include "voice/support/talker.h"
#include "voice_wire/names.h"

RawVoice::RawVoice(const RawPlayer& player) : player(player) { socket.bind(QHostAddress::LocalHost); }

VoiceClaims RawVoice::Claims(const std::string& channel) const {
    const uint64_t expiry = std::time(nullptr) + std::chrono::seconds(VALIDITY).count();
    return {VoiceAccountName(SEGMENT, player.id), channel, expiry, RandomNumber()};
}

VoiceToken RawVoice::Sign(const VoiceClaims& claims) const {
    return SignToken(claims, DeviceVoiceKey(player.clientID, {}));
}

void RawVoice::LogIn(const VoiceToken& token) {
    SendDatagram(Greeting(token.bytes));
    // The greeting goes out unsealed, because the cipher needs the session that the relay's reply
    // carries.
    cipher.emplace(VoiceCipher::Side::Client, token.secret, SessionOfDatagram(ReceiveDatagram()).value());
    Drain();
}

bool RawVoice::Join(const VoiceToken& token) {
    Send(VoiceWish{++wish, token.bytes});
    while (roster.wish != wish) Read(ReceiveDatagram());
    // A refusal leaves the earlier seat in place, so Say goes on speaking from it.
    if (roster.ownSeat != NO_SEAT) seat = roster.ownSeat;
    return roster.ownSeat != NO_SEAT;
}

std::string RawVoice::Send(const VoiceMessage& message) {
    const std::string datagram = cipher.value().Seal(message);
    SendDatagram(datagram);
    return datagram;
}

void RawVoice::SendDatagram(const std::string& datagram) {
    socket.writeDatagram(QByteArray::fromStdString(datagram), QHostAddress::LocalHost, player.server.VoicePort());
}

std::vector<std::string> RawVoice::Drain() {
    while (HasUnreadDatagram()) Read(ReceiveDatagram());
    // The wish sent next repeats the current number, which the roster may already carry. Without
    // this reset the loop below could end before the answer came.
    roster.wish = UINT32_MAX;
    Send(VoiceWish{wish});
    while (roster.wish != wish) Read(ReceiveDatagram());
    return std::exchange(heard, {});
}

std::string RawVoice::ReceiveDatagram() {
    if (!Eventually([this] { return HasUnreadDatagram(); })) throw std::runtime_error("the relay does not answer");
    return socket.receiveDatagram().data().toStdString();
}

void RawVoice::Read(const std::string& datagram) {
    const VoiceMessage message = cipher.value().Open(datagram).value();
    if (const auto* speech = std::get_if<VoiceSpeech>(&message)) heard.push_back(speech->opus);
    if (const auto* news = std::get_if<VoiceRoster>(&message)) roster = *news;
}
