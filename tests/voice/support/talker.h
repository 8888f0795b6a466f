// Players with the real voice client, whose microphone hums a tone and whose loudspeaker is listened to.
#pragma once

#include <QCoreApplication>
#include <list>

#include "audio/support/listener.h"
#include "engine/audio/voice/client.h"
#include "support/raw_player.h"

constexpr int SEGMENT = 1;
constexpr std::chrono::hours VALIDITY(48);

struct Hum {
    static constexpr double LEVEL = 0.2;

    // Records in real time for as long as the result is held.
    std::shared_ptr<void> Open(SoundDevice::Recording hear);

    const double hertz;
    std::atomic<bool> sounding = true;
    std::atomic<bool> open = false;
    // When the first sample of the latest stretch of sound was due.
    std::atomic<std::chrono::steady_clock::time_point> onset;
};

struct Talker {
    enum class Microphone { Hum, System };

    Talker(const ServerProcess& server, double hertz, Microphone microphone);

    VoiceKey Key() const { return DeviceVoiceKey(player.clientID, tokenKey); }
    bool Hears(const Talker& other) const { return ear.Level(other.hum.hertz) > Hum::LEVEL / 2; }
    bool HearsNothingOf(const Talker& other) const { return ear.Level(other.hum.hertz) < Hum::LEVEL / 20; }

    RawPlayer player;
    QString serverUrl;
    std::string tokenKey;
    Hum hum;
    Mixer mixer;
    Listener ear{mixer};
    VoiceClient client;
    VoiceLogin& login;
    std::shared_ptr<VoiceChannel> channel;
    // As the events reported them, by account name.
    std::map<QString, double> energies;
    QStringList mutedOnArrival;
};

// The real server with one live game, and the frame loop of everyone in it.
class Conversation {
public:
    Conversation();

    // A new player of the game, not yet logged in to voice.
    Talker& Add(Talker::Microphone microphone = Talker::Microphone::Hum);
    void Admit(RawPlayer& player) const;

    // Each gives the failure, or nothing.
    QString LogIn(Talker& talker);
    QString Join(Talker& talker, const std::string& channel);
    // Logs in and joins the game's channel, or throws.
    Talker& Enter(Talker& talker);

    void RunFrame(double seconds);
    bool RunUntil(const std::function<bool()>& condition);
    // Until the talker's loudspeaker has played that much more.
    void Listen(const Talker& talker, double seconds);

    int argumentCount = 0;
    QCoreApplication application{argumentCount, nullptr};
    ServerProcess server{{.pictures = 1}};
    RawPlayer host{server};
    const Json instance = host.StartPuzzle();
    const int game = instance["id"].Int();
    const std::string gameChannel;

private:
    QString Await(const std::function<void(VoiceCompletion)>& begin);

    std::list<Talker> talkers;
};
