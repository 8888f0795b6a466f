#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "voice_wire/messages.h"
#include "voice_wire/token.h"

class VoiceCapture;
class VoiceLogin;
class VoiceSpeaker;

struct VoiceAccountId {
    QString issuer;
    QString name;
    QString domain;

    QString Address() const { return "sip:." + issuer + "." + name + ".@" + domain; }
};

struct VoiceChannelId {
    QString issuer;
    QString name;
    QString domain;

    bool operator==(const VoiceChannelId&) const = default;
};

// How a login or a join came out.
struct VoiceResult {
    QString failure;

    // Throws the failure, if there was one.
    void End() const {
        if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    }
};

// Not called for an attempt that the caller itself has abandoned.
using VoiceCompletion = std::function<void(const VoiceResult&)>;

class VoiceParticipant {
public:
    static inline const QString AUDIO_ENERGY = "AudioEnergy";

    const QString& AccountName() const { return account.name; }
    QString Address() const { return account.Address(); }
    // From 0 to 1, and 0 while muted in either way.
    double AudioEnergy() const { return energy; }
    // Lasts until the participant or the user leaves the channel.
    void SetLocalMute(bool muted);

private:
    friend class VoiceChannel;

    VoiceAccountId account;
    VoiceSeat seat = NO_SEAT;
    double energy = 0;
    std::shared_ptr<VoiceSpeaker> speaker;  // none for the user
};

// By address. The user is one of them.
using VoiceParticipants = std::map<QString, std::shared_ptr<VoiceParticipant>>;

// A login's connection to a channel. The microphone is open while, and only while, it is connected.
class VoiceChannel : public std::enable_shared_from_this<VoiceChannel> {
public:
    enum class AudioState { Disconnected, Connecting, Connected };

    VoiceChannel(VoiceLogin& login, VoiceChannelId id);
    ~VoiceChannel();

    VoiceToken MakeToken(const VoiceKey& key, std::chrono::seconds validity) const;

    // Disconnects whichever channel the login was in.
    void BeginConnect(const VoiceToken& token, VoiceCompletion onComplete);
    void Disconnect();

    AudioState State() const { return state; }
    const VoiceParticipants& Participants() const { return participants; }

    // Also raised for those who were there first, after the join's completion. Nobody is heard before it returns.
    std::function<void(const VoiceParticipants& sender, const QString& key)> onParticipantAdded;
    std::function<void(const VoiceParticipants& sender, const QString& key, const VoiceParticipant& participant,
                       const QString& property)>
        onParticipantValueUpdated;

    const VoiceChannelId id;

private:
    friend class VoiceLogin;

    void Follow(const VoiceRoster& roster);
    void StartSpeaking(VoiceSeat seat);
    void Add(const VoiceRoster::Participant& arrival, bool isUser);
    void Remove(const QString& key);
    void ReportEnergies();
    void SetEnergy(const std::shared_ptr<VoiceParticipant>& participant, double energy);
    bool Holds(const VoiceParticipant& participant) const;
    void Drop(const QString& reason);
    void Complete(const QString& failure);

    VoiceLogin* login;  // none once deleted from it
    const QString accountName;
    AudioState state = AudioState::Disconnected;
    VoiceCompletion completion;
    VoiceParticipants participants;
    std::unique_ptr<VoiceCapture> capture;
};

// For the login and its channels.
VoiceToken MakeVoiceToken(const QString& account, const QString& channel, const VoiceKey& key,
                          std::chrono::seconds validity);
