// A voice client that obeys no rule of the real one. Every call blocks.
#pragma once

#include <QUdpSocket>

#include "support/raw_player.h"
#include "voice_wire/datagram.h"
#include "voice_wire/token.h"

class RawVoice {
public:
    explicit RawVoice(const RawPlayer& player);

    // Claims that the relay accepts; for a login if no channel is named.
    VoiceClaims Claims(const std::string& channel = {}) const;
    VoiceToken Sign(const VoiceClaims& claims) const;

    void LogIn(const VoiceToken& token);
    void LogIn() { LogIn(Sign(Claims())); }
    // Whether the relay gave a seat.
    bool Join(const VoiceToken& token);
    bool Join(const std::string& channel) { return Join(Sign(Claims(channel))); }

    // Both return the datagram.
    std::string Send(const VoiceMessage& message);
    std::string Say(const std::string& opus) { return Send(VoiceSpeech{seat, ++frame, opus}); }
    void SendDatagram(const std::string& datagram);

    // The speech that came before the answer to a fresh wish, by which time the relay has dealt with all sent so far.
    std::vector<std::string> Drain();
    bool HasUnreadDatagram() const { return socket.hasPendingDatagrams(); }

    VoiceSeat seat = NO_SEAT;  // the last that was given
    VoiceRoster roster;

private:
    std::string ReceiveDatagram();
    void Read(const std::string& datagram);

    const RawPlayer& player;
    QUdpSocket socket;
    std::optional<VoiceCipher> cipher;
    uint32_t wish = 0;
    uint32_t frame = 0;
    std::vector<std::string> heard;
};
