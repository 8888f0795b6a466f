#include "net/handle_input_events.h"

#include <map>
#include <stdexcept>

#include "app/main.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "pages/open_puzzles_page.h"
#include "social/chat_panel.h"
#include "social/workshop_page.h"
#include "wire/framing.h"
#include "wire/json.h"
#include "wire/messages.h"

namespace {

using Handler = void (*)(const Json& message);

// Calls a method on the one instance of its class: To<&Main::MoveEventReceived>.
template <auto method>
void To(const Json& message) {
    [&]<class Owner>(void (Owner::*)(const Json&)) { (Owner::instance->*method)(message); }(method);
}

void Connected(const Json&) {
    Log("Connected to server ", Network::instance->connectedServerID, " at ",
        Network::instance->connectedServerAddress);
}

void LinkLost(const Json&) { Main::instance->DisconnectEventReceived(); }

void Disconnected(const Json& message) {
    const int serverID = Network::instance->connectedServerID;
    LinkLost(message);
    Log("Disconnected from server ", serverID, ".");
}

// Its arrival has cleared the response deadline, which is all that it is for.
void Ping(const Json&) {}

const std::map<std::string_view, Handler> HANDLERS = {
    // The link
    {ServerMessage::CONNECTED, Connected},
    {ServerMessage::DISCONNECT, Disconnected},
    {ServerMessage::NOT_IN_GAME, LinkLost},
    {ServerMessage::NOT_IN_GROUP, LinkLost},
    {ServerMessage::PING, Ping},

    // Playing
    {RelayedEvent::RESERVE_PIECE, To<&Main::ReservePieceEventReceived>},
    {RelayedEvent::MOVE, To<&Main::MoveEventReceived>},
    {RelayedEvent::MOVE_GROUP, To<&Main::MoveGroupEventReceived>},
    {RelayedEvent::SORT, To<&Main::SortEventReceived>},
    {RelayedEvent::USER_SELECTION_STATE, To<&Main::UserSelectionStateEventReceived>},
    {RelayedEvent::REQUEST_SAVE_STATE, To<&Main::RequestSaveStateEventReceived>},
    {RelayedEvent::SAVE_STATE_COMPLETE, To<&Main::SaveStateCompleteEventReceived>},
    {RelayedEvent::PUZZLE_FINISHED, To<&Main::PuzzleFinishedEventReceived>},

    // Members and notices
    {ServerMessage::MEMBERS, To<&Main::MembersEventReceived>},
    {ServerMessage::ANNOUNCEMENT, To<&Main::AnnouncementEventReceived>},
    {ServerMessage::LOGIN_ON_ANOTHER_DEVICE, To<&Main::LoginOnAnotherDeviceEventReceived>},
    {RelayedEvent::USER_MUTE_STATE, To<&Main::UserMuteStateEventReceived>},
    {RelayedEvent::ADD_FRIEND, To<&Main::AddFriendEventReceived>},
    {RelayedEvent::TARGET_USER_REMOVED, To<&Main::TargetUserRemovedEventReceived>},
    {RelayedEvent::USER_REMOVED, To<&Main::UserRemovedEventReceived>},

    // Open puzzles
    {ServerMessage::PLAYER_COUNTS, To<&OpenPuzzlesPage::PlayerCountsEventReceived>},

    // People
    {RelayedEvent::CHAT_MESSAGE, To<&ChatPanel::ChatMessageEventReceived>},
    {RelayedEvent::INVITATION_SENT, To<&Main::InvitationSentEventReceived>},
    {RelayedEvent::INVITATION_CANCELLED, To<&Main::InvitationCancelledEventReceived>},
    {RelayedEvent::TARGET_INVITATION_SENT, To<&Main::TargetInvitationSentEventReceived>},
    {RelayedEvent::TARGET_INVITATION_CANCELLED, To<&Main::TargetInvitationCancelledEventReceived>},

    // Workshops
    {ServerMessage::GROUP_MEMBERS, To<&Main::GroupMembersEventReceived>},
    {RelayedEvent::WORKSHOP_MESSAGE, To<&WorkshopPage::MessageEventReceived>},
    {RelayedEvent::WORKSHOP_CHANGE_TITLE, To<&WorkshopPage::ChangeTitleEventReceived>},
    {RelayedEvent::WORKSHOP_BREAKOUTS_OPEN_OR_CLOSE, To<&WorkshopPage::BreakoutsOpenOrCloseEventReceived>},
    {RelayedEvent::WORKSHOP_SET_BREAKOUT_PUZZLE, To<&WorkshopPage::SetBreakoutPuzzleEventReceived>},
    {RelayedEvent::WORKSHOP_PUZZLE_PROGRESS, To<&WorkshopPage::PuzzleProgressEventReceived>},
};

void Handle(const QByteArray& messageText) {
    const qsizetype start = messageText.indexOf('{');
    if (start < 0) return;
    const Json message = Json::Parse(messageText.sliced(start));
    if (!message.Exists()) throw std::runtime_error("The message is not JSON.");

    const std::string command = message["command"].Utf8();
    Log("Input command received: ", command);
    if (const auto row = HANDLERS.find(command); row != HANDLERS.end()) {
        row->second(message);
    } else {
        Log("Unknown command:  '", command, "'");
    }
}

}  // namespace

void HandleInputEvents::Dispatch(const QByteArray& messageText) {
    try {
        Handle(messageText);
    } catch (const std::exception& error) {
        Log("Exception when processing command json text: ", messageText);
        LogException(error);
    }
}

void HandleInputEvents::Update() {
    // A message leaves the buffer before it is handled, because its handler may close the link and so empty it.
    QByteArray& buffer = Network::instance->inputBuffer;
    while (true) {
        const qsizetype end = buffer.indexOf(MESSAGE_END);
        const qsizetype next = end + std::ssize(MESSAGE_TRAILER);
        if (end < 0 || next > buffer.size()) return;
        const QByteArray messageText = buffer.first(end);
        buffer.remove(0, next);
        Dispatch(messageText);
    }
}
