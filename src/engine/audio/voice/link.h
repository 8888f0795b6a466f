#pragma once

#include <QString>
#include <QThread>
#include <map>
#include <memory>
#include <mutex>

#include "voice_wire/messages.h"
#include "voice_wire/token.h"

class VoiceSpeaker;

// One login's datagrams to and from the relay. It has a thread of its own, so that speech never waits for a frame,
// and it keeps no time: repeating and giving up are left to the login. Destroying it logs out.
class VoiceLink {
public:
    struct News {
        std::optional<VoiceRoster> roster;  // the latest
        QString error;                      // why the relay cannot be found
    };

    // Asks `serverUrl` for the relay's port, then greets the relay.
    VoiceLink(const QString& serverUrl, VoiceToken token);
    ~VoiceLink();

    // Until the relay has answered, the greeting is sent in place of any message. May be called from any thread.
    void Send(VoiceMessage message);
    News TakeNews();

    // Speech from a seat that has no speaker is dropped.
    void AddSpeaker(VoiceSeat seat, std::shared_ptr<VoiceSpeaker> speaker);
    void RemoveSpeaker(VoiceSeat seat);

private:
    class Socket;

    void Deliver(VoiceMessage message);
    void Fail(const QString& error);

    std::mutex mutex;
    News news;
    std::map<VoiceSeat, std::shared_ptr<VoiceSpeaker>> speakers;
    QThread thread;
    Socket* socket;  // lives and dies on the thread
};
