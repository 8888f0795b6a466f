#pragma once

#include <QString>
#include <QThread>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/voice/udp_socket.h"
#include "voice_wire/datagram.h"
#include "voice_wire/token.h"

class VoiceSpeaker;

// One login's datagrams to and from the relay. What comes is read on a thread of its own, so that speech never waits
// for a frame, and it keeps no time: repeating and giving up are left to the login. Destroying it logs out.
class VoiceLink {
public:
    struct News {
        std::optional<VoiceRoster> roster;  // the latest
        QString error;                      // why the relay cannot be found
    };

    // Asks `serverUrl` for the relay's port, then greets the relay.
    VoiceLink(const QString& serverUrl, VoiceToken token);
    ~VoiceLink();

    // Until the relay has answered, the greeting is sent in place of any message. May be called from any thread, and
    // sends on the caller's.
    void Send(const VoiceMessage& message);
    News TakeNews();

    // Speech from a seat that has no speaker is dropped.
    void AddSpeaker(VoiceSeat seat, std::shared_ptr<VoiceSpeaker> speaker);
    void RemoveSpeaker(VoiceSeat seat);

private:
    class Finder;

    void Found(std::vector<UdpSocket::Address> addresses);
    void Greet();  // with `sending` held
    void ReadUntil(const std::stop_token& stop);
    void Receive(std::string_view datagram, const UdpSocket::Address& sender);
    void Deliver(VoiceMessage message);
    void Fail(const QString& error);

    const VoiceToken token;
    UdpSocket udp;

    std::mutex sending;  // for all below up to the next mutex
    std::vector<UdpSocket::Address> candidates;
    std::optional<VoiceCipher> cipher;
    UdpSocket::Address relay;

    std::mutex mutex;  // for the news and the speakers
    News news;
    std::map<VoiceSeat, std::shared_ptr<VoiceSpeaker>> speakers;

    // Looking the relay up takes Qt's event loop; reading it does not.
    QThread lookup;
    Finder* finder;  // lives and dies on that thread
    std::jthread reader;
};
