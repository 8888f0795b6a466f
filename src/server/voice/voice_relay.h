// Passes each speaker's Opus packets, unmixed, to the others in the channel.
//
// It runs on the game server's thread, so a user who leaves a game is out of its channel before the next datagram is
// read. A datagram that is neither a good greeting nor sealed for a session gets no answer and changes nothing.
#pragma once

#include <asio/ip/udp.hpp>

#include "server/voice/gatekeeper.h"
#include "voice_wire/datagram.h"

namespace server {

class VoiceRelay {
public:
    // Throws if the port cannot be had.
    VoiceRelay(asio::io_context& io, Hub& hub, const asio::ip::udp::endpoint& endpoint, std::string tokenKey);
    ~VoiceRelay();

    int Port() const { return socket.local_endpoint().port(); }
    // Leaves the io_context without work.
    void ShutDown();

private:
    struct Session {
        int userID = NO_ID;
        VoiceCipher cipher;
        asio::ip::udp::endpoint address;
        // Held until the client has shown that it knows the token's secret.
        std::string unprovenToken;
        uint32_t wish = 0;
        std::string channel;
        VoiceSeat seat = NO_SEAT;
        int silentSeconds = 0;
        int messagesThisSecond = 0;
    };

    void ReceiveNext();
    void Greet(std::string_view token);
    void Open(uint64_t number, std::string_view datagram);
    void Grant(Session& session, const VoiceWish& wish);
    void Forward(const Session& speaker, const VoiceSpeech& speech);
    void Join(Session& session, const std::string& channel);
    void Leave(Session& session);
    void Evict(int userID);
    void EndSessions(const std::function<bool(const Session&)>& isOver);
    void CountSeconds();
    void Announce(const std::string& channel);
    void SendRoster(Session& session);
    void Send(Session& session, const VoiceMessage& message);

    Hub& hub;
    Gatekeeper gatekeeper;
    asio::ip::udp::socket socket;
    asio::steady_timer secondTimer;
    std::array<char, MAX_DATAGRAM_BYTES> buffer;
    asio::ip::udp::endpoint sender;
    std::unordered_map<uint64_t, Session> sessions;
    std::unordered_map<std::string, std::vector<Session*>> channels;
    VoiceSeat lastSeat = NO_SEAT;
};

}  // namespace server
