// Keeps the user in the one voice channel that goes with where they are: their puzzle's, else their workshop's, and
// none while they are alone.
#include "app/main.h"
#include "app/settings.h"
#include "engine/audio/voice/client.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/platform/microphone_permission.h"
#include "net/network.h"
#include "net/relay.h"
#include "social/chat_panel.h"
#include "social/player_list.h"
#include "voice_wire/names.h"

namespace {

using AudioState = VoiceChannel::AudioState;
using LoginState = VoiceLogin::LoginState;

// Applies to login and channel tokens alike.
constexpr std::chrono::hours TOKEN_VALIDITY(48);
constexpr double STATUS_CHECK_PERIOD = 1;
constexpr double PARTICIPANT_UPDATES_PER_SECOND = 5;

VoiceKey SigningKey() {
    return DeviceVoiceKey(Network::GetClientID().toStdString(), Settings::Current().voiceTokenKey.toStdString());
}

// An address in the settings takes precedence over the one built from the base URL.
QString VoiceServerUrl() {
    const QString& configured = Settings::Current().voiceServerUrl;
    return configured.isEmpty() ? Main::baseUrl + VOICE_ENDPOINT : configured;
}

VoiceAccountId AccountNamed(const QString& name) {
    return {Settings::Current().voiceIssuer, name, Settings::Current().voiceDomain};
}

// Reads the digits after this segment's prefix. Both tests are needed: cutting by length alone
// could find a number in a name with some other prefix, and a name with the right prefix may not
// end in a number. Such participants give no user.
std::optional<int> UserOf(const VoiceParticipant& participant) {
    const QString prefix = QString::fromStdString(VoiceAccountPrefix(Network::instance->segmentID));
    bool isNumber = false;
    const int userID = participant.AccountName().mid(prefix.size()).toInt(&isNumber);
    return isNumber && participant.AccountName().startsWith(prefix) ? std::optional(userID) : std::nullopt;
}

// An empty failure text means success; anything else is logged under the name of the attempt.
bool Succeeded(const VoiceResult& result, const char* attempt) {
    if (!result.failure.isEmpty()) Log(attempt, " exception: ", result.failure);
    return result.failure.isEmpty();
}

std::string MuteStateEvent(bool muted) {
    return Relay::Event(RelayedEvent::USER_MUTE_STATE, {{"muted", Relay::Flag(muted)}});
}

}  // namespace

VoiceState::VoiceState() = default;
VoiceState::~VoiceState() = default;

void Main::RequestMicrophonePermission() {
    MicrophonePermission& permission = *MicrophonePermission::Current();
    if (!permission.IsGranted()) permission.Request();
}

// An empty name means that no channel is wanted; UpdateChatState and the login callback both act
// on that.
QString Main::ShouldBeConnectedToVoiceChannel() const {
    if (!voiceEnabled || voicePaused) return {};
    const int segment = Network::instance->segmentID;
    // While a puzzle is still being joined, its id already stands in for the open one; -1 means
    // neither. Being alone in a puzzle gives no channel, even if the workshop has company.
    if (const int instanceID = puzzleInstance ? puzzleInstance->id : attemptToJoinPuzzleInstanceID; instanceID != -1) {
        return MemberCount() > 1 ? QString::fromStdString(PuzzleChannelName(segment, instanceID)) : QString();
    }
    return WorkshopHasCompany() ? QString::fromStdString(WorkshopChannelName(segment, workshop->id)) : QString();
}

void Main::UpdateChatState() {
    chatButton.Show(MemberCount() > 1 || WorkshopHasCompany() || !chatPanel->chatLog.isEmpty());
    puzzleMuteButtonShown = MemberCount() > 1;
    workshopMuteButtonShown = WorkshopHasCompany();

    const QString wanted = ShouldBeConnectedToVoiceChannel();
    // May be called repeatedly: ConnectToVoiceChannel returns early if the same channel is already
    // up or on its way.
    wanted.isEmpty() ? DisconnectFromVoice() : ConnectToVoice(wanted);
}

void Main::ConnectToVoice(const QString& channel) {
    Log("ConnectToVoice() called for channel ", channel);
    if (!voiceClient) {
        voiceClient = std::make_unique<VoiceClient>();
        // The mute button may have been used before there was a client, so the choice is applied
        // before any login.
        voiceClient->SetMicrophoneMuted(voiceMuted);
    }
    // After a log-in to another account, the relay would refuse the old name.
    if (voiceLoginSession && voiceLoginSession->account.name != userVoiceID) DisconnectFromVoice();
    voiceLoginSession = &voiceClient->GetLogin(AccountNamed(userVoiceID));

    // During a login neither line applies. The callback of BeginVoiceLogin asks afresh which
    // channel is wanted, so the name given here need not be kept.
    if (voiceLoginSession->State() == LoginState::LoggedIn) ConnectToVoiceChannel(channel);
    if (voiceLoginSession->State() == LoginState::LoggedOut) BeginVoiceLogin();
}

void Main::BeginVoiceLogin() {
    voiceLoginSession->SetParticipantUpdatesPerSecond(PARTICIPANT_UPDATES_PER_SECOND);
    Log("ConnectToVoice() BeginLogin()");
    const VoiceToken token = voiceLoginSession->MakeToken(SigningKey(), TOKEN_VALIDITY);
    voiceLoginSession->BeginLogin(VoiceServerUrl(), token, [this](const VoiceResult& result) {
        Log("ConnectToVoice() EndLogin()");
        if (!Succeeded(result, "ConnectToVoice() BeginLogin()")) return;
        // The user may have moved on meanwhile, and must not be heard by those whom they have left.
        const QString wanted = ShouldBeConnectedToVoiceChannel();
        wanted.isEmpty() ? DisconnectFromVoice() : ConnectToVoiceChannel(wanted);
    });
}

void Main::ConnectToVoiceChannel(QString channel) {
    Log("ConnectToVoiceChannel() ", channel, ", voiceChannel: ", voiceChannel,
        ", voiceChannelId: ", voiceChannelSession ? voiceChannelSession->id.name : QString());
    if (voiceChannelSession) {
        // The same name is not enough: a session that has dropped is left and built anew.
        if (channel == voiceChannel && voiceChannelSession->State() != AudioState::Disconnected) return;
        Log("ConnectToVoiceChannel() diconnect and delete");
        LeaveVoiceChannel();
    }
    // Set before the connection is made, so that UpdateVoiceStatus can try again if the attempt
    // fails.
    voiceChannel = channel;
    const Settings& settings = Settings::Current();
    voiceChannelSession = voiceLoginSession->GetChannel({settings.voiceIssuer, channel, settings.voiceDomain});

    Log("ConnectToVoiceChannel() BeginConnect()");
    const VoiceToken token = voiceChannelSession->MakeToken(SigningKey(), TOKEN_VALIDITY);
    voiceChannelSession->BeginConnect(
        token, [this, joined = std::weak_ptr(voiceChannelSession)](const VoiceResult& result) {
            Log("ConnectToVoiceChannel() EndConnect()");
            const auto session = joined.lock();
            if (!Succeeded(result, "ConnectToVoiceChannel() BeginConnect()") || !session) return;
            session->onParticipantAdded = [this](const VoiceParticipants& sender, const QString& key) {
                OnVoiceParticipantAdded(*sender.at(key));
            };
            session->onParticipantValueUpdated = [this](auto&, auto&, const VoiceParticipant& participant,
                                                        const QString& property) {
                OnVoiceParticipantValueUpdated(participant, property);
            };
        });
}

// Needs an open session, which both callers check. The member is emptied first, while the local
// pointer keeps the session alive until its id has been used to delete the channel.
void Main::LeaveVoiceChannel() {
    const std::shared_ptr<VoiceChannel> session = std::exchange(voiceChannelSession, nullptr);
    session->Disconnect();
    voiceLoginSession->DeleteChannel(session->id);
}

void Main::DisconnectFromVoice() {
    Log("DisconnectFromVoice() called");
    // Cleared even without a session, because a name left here would make UpdateVoiceStatus
    // connect again.
    voiceChannel.clear();
    if (voiceChannelSession) {
        Log("DisconnectFromVoice() disconnecting from channel");
        LeaveVoiceChannel();
    }
    // A login still under way is ended too; only the logged-out state is skipped.
    if (!voiceLoginSession || voiceLoginSession->State() == LoginState::LoggedOut) return;
    Log("DisconnectFromVoice() logging out");
    voiceLoginSession->Logout();
}

void Main::RunVoice() {
    if (!voiceClient) return;
    voiceClient->RunOnce();
    // The client runs on every call, but the state of the connection is checked no more than about
    // once a second.
    if (Clock::Real() - prevCheckVoiceStatusTime <= STATUS_CHECK_PERIOD) return;
    prevCheckVoiceStatusTime = Clock::Real();
    UpdateVoiceStatus();
}

void Main::UpdateVoiceStatus() {
    // A name in voiceChannel implies both sessions: ConnectToVoiceChannel sets it once there is a
    // login and creates the channel right after, and leaving for good clears it first. That is why
    // neither pointer is tested here.
    if (voiceChannel.isEmpty() || voiceLoginSession->State() == LoginState::LoggingIn) return;
    if (voiceLoginSession->State() == LoginState::LoggedOut) {
        // A lost login has to be renewed before the channel; its callback then joins whichever
        // channel is wanted by that time.
        ConnectToVoice(voiceChannel);
    } else if (voiceChannelSession->State() == AudioState::Disconnected) {
        ConnectToVoiceChannel(voiceChannel);
    }
}

void Main::ShutDownVoice() {
    voiceChannel.clear();
    voiceChannelSession.reset();
    // A plain pointer to a login obtained from the client, so it is cleared before the client
    // goes.
    voiceLoginSession = nullptr;
    voiceClient.reset();
}

void Main::OnClick_Mute(bool notify) {
    voiceMuted = !voiceMuted;
    // Without a client the choice is just stored, and ConnectToVoice applies it when it creates
    // one.
    if (voiceClient) voiceClient->SetMicrophoneMuted(voiceMuted);
    Preferences::SetInt("voiceMuted", voiceMuted);
    // At once: after a crash the microphone must not be open again.
    Preferences::Save();
    if (!notify) return;
    // An open puzzle comes before the workshop, so the change is sent to one of them, not both.
    if (puzzleInstance) {
        Relay::ToGame(puzzleInstance->id, MuteStateEvent(voiceMuted));
    } else if (workshop) {
        Relay::ToGroup(workshop->id, MuteStateEvent(voiceMuted));
    }
}

void Main::ShareMuteState(int newcomerID) const {
    // Nothing is sent for an open microphone, so the newcomer hears of the muted state alone.
    if (voiceMuted) Relay::ToUser(newcomerID, MuteStateEvent(true));
}

// Affects what is heard on this device. A user who is not in the channel is passed over;
// OnVoiceParticipantAdded applies the mute once they appear.
void Main::SetUserLocalVoiceMuteState(int id, bool muted) {
    if (!voiceChannelSession) return;
    const QString name = QString::fromStdString(VoiceAccountName(Network::instance->segmentID, id));
    const auto participant = voiceChannelSession->Participants().find(AccountNamed(name).Address());
    if (participant == voiceChannelSession->Participants().end()) return;
    participant->second->SetLocalMute(muted);
    Log("User ", id, " local mute set to ", muted);
}

void Main::OnVoiceParticipantAdded(const VoiceParticipant& participant) {
    const auto id = UserOf(participant);
    if (id && UserIsLocalMuted(*id)) SetUserLocalVoiceMuteState(*id, true);
}

void Main::OnVoiceParticipantValueUpdated(const VoiceParticipant& participant, const QString& property) {
    const auto id = UserOf(participant);
    if (!id || property != VoiceParticipant::AUDIO_ENERGY) return;
    for (PlayerList* list : PlayerList::all) {
        // The puzzle's list counts as in use while a puzzle is open, any other list while the
        // workshop page shows. The rest are given 0, so that no old level stays on display.
        const bool inUse = list == playerList ? IsPuzzleOpen() : page == Page::Workshop;
        list->DisplayVolume(*id, inUse ? participant.AudioEnergy() : 0);
    }
}
