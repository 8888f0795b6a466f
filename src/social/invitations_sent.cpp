// The host invites and withdraws at the service, and then tells the invited user and the puzzle's other members over
// the game server. The requests outlive the page, and may be answered when another puzzle is open.
#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/relay.h"
#include "social/friends_page.h"

namespace {

// The open instance, if the event is about it.
InstancePtr InstanceOf(const Json& event) {
    // Null both when no puzzle is open and when the event is about another one, so the two
    // handlers at the end of the file drop such events with a single test.
    const InstancePtr& puzzle = Main::instance->puzzleInstance;
    return puzzle && puzzle->id == event["puzzle_instance_id"].Int() ? puzzle : nullptr;
}

// Sends two different events. The other members learn who was invited, with the name, so that they
// can record the user without asking the service. The invited user gets only the sender's name and
// the instance, from which InvitationReceived fetches the rest.
void AnnounceInvitation(int instanceID, int userID, const QString& username) {
    const JsonObject target{
        {"puzzle_instance_id", instanceID}, {"target_user_id", userID}, {"target_username", username}};
    Relay::ToGame(instanceID, Relay::Event(RelayedEvent::TARGET_INVITATION_SENT, target), Relay::Audience::Others);
    const JsonObject invitation{{"sender_username", Main::instance->username}, {"puzzle_instance_id", instanceID}};
    Relay::ToUser(userID, Relay::Event(RelayedEvent::INVITATION_SENT, invitation));
}

}  // namespace

Task FriendsPage::InviteByUsername(QString username) {
    // Held for the whole request. If another puzzle is opened during the wait, the reply is still
    // recorded and announced for the instance it was asked about.
    const InstancePtr puzzle = Main::instance->puzzleInstance;
    if (!puzzle) co_return;
    Log("InviteByUsername() ", username);
    const auto reply =
        co_await Api::Get("invite_by_username", {{"puzzle_instance_id", puzzle->id}, {"username", username}});
    // A name that was refused stays in the input, where it can be corrected.
    if (TakeInInvitation(puzzle, reply, username)) usernameInput.SetText({});
}

Task FriendsPage::InviteFriend(int userID) {
    const InstancePtr puzzle = Main::instance->puzzleInstance;
    if (!puzzle) co_return;
    Log("InviteFriend() ", userID);
    const auto reply =
        co_await Api::Get("invite_by_id", {{"puzzle_instance_id", puzzle->id}, {"target_user_id", userID}});
    // The name looked up here only fills in the error messages; after a success the reply's own
    // name is used.
    TakeInInvitation(puzzle, reply, Main::instance->GetUsername(userID));
}

// The common end of inviting by name and by id. A refusal is explained and returns false, with
// nothing recorded or announced. After a success the user is recorded as invited and as a friend
// before the others are told.
bool FriendsPage::TakeInInvitation(const InstancePtr& puzzle, const ApiReply& reply, const QString& askedName) {
    if (!reply.SucceededOrExplain({{"username_not_found", "Messages/username_not_found"},
                                   {"user_not_found", "Messages/player_not_found"},
                                   {"instance_not_found", "Messages/puzzle_not_found"},
                                   {"only_host_can_invite", "Messages/only_host_can_invite"},
                                   {"already_playing", "Messages/username_already_playing"},
                                   {"already_invited", "Messages/username_already_invited"}},
                                  Fallback::ErrorCode, {{"username", askedName}})) {
        return false;
    }
    // Taken from the reply, because an invitation by name starts without an id.
    const int userID = reply["invited_user_id"].Int();
    const QString username = reply["invited_username"].Text();
    Log("Succeeded in inviting user ", username, " (", userID, ")");
    RecordInvited(puzzle, userID, username);
    Main::AddFriend(userID, username);
    AnnounceInvitation(puzzle->id, userID, username);
    Requestor::ShowMessage(Tr("Messages/username_invited", {{"username", username}}));
    return true;
}

// No user id is read from this reply, so unlike TakeInInvitation it records nobody as invited and
// relays no event. The message, with the address in place of a name, is the sign of success.
Task FriendsPage::InviteByEmail(QString address) {
    const InstancePtr puzzle = Main::instance->puzzleInstance;
    if (!puzzle) co_return;
    Log("InviteByEmail() ", address);
    const auto reply = co_await Api::Get("invite_by_email", {{"puzzle_instance_id", puzzle->id}, {"email", address}});
    if (!reply.SucceededOrExplain({{"instance_not_found", "Messages/puzzle_not_found"},
                                   {"only_host_can_invite", "Messages/only_host_can_invite"}},
                                  Fallback::ErrorCode)) {
        co_return;
    }
    Log("Succeeded in inviting email ", address);
    Requestor::ShowMessage(Tr("Messages/username_invited", {{"username", address}}));
    emailInput.SetText({});
}

Task FriendsPage::CancelInvitation(int userID) {
    const InstancePtr puzzle = Main::instance->puzzleInstance;
    if (!puzzle) co_return;
    // The service is asked first. If it refuses, the lists on every screen stay as they are.
    const auto reply =
        co_await Api::Get("cancel_invitation", {{"puzzle_instance_id", puzzle->id}, {"target_user_id", userID}});
    if (!reply.SucceededOrExplain({{"user_not_found", "Messages/player_not_found"},
                                   {"instance_not_found", "Messages/puzzle_not_found"},
                                   {"only_host_can_cancel_invitations", "Messages/only_host_can_cancel"},
                                   {"user_not_invited", "Messages/player_not_invited"}},
                                  Fallback::UnknownError)) {
        co_return;
    }
    Log("Succeeded in cancelling invitation to user ", userID);
    // Done here directly, because the announcement below goes to the other members and does not
    // come back to a host who withdraws someone else's invitation.
    RecordUninvited(puzzle, userID);
    Main::AnnounceInvitationEnded(puzzle->id, userID);
    // The invited user is told separately, and their handler accepts this only from the
    // invitation's host.
    Relay::ToUser(userID, Relay::Event(RelayedEvent::INVITATION_CANCELLED, {{"puzzle_instance_id", puzzle->id}}));
}

// Needs no open puzzle, unlike the requests above.
Task FriendsPage::RemoveFriend(int userID) {
    const auto reply = co_await Api::Get("remove_friend", {{"target_user_id", userID}});
    if (!reply.SucceededOrExplain({{"user_not_a_friend", "Messages/player_not_friend"}}, Fallback::UnknownError)) {
        co_return;
    }
    Log("Succeeded in removing friend ", userID);
    // The friend is taken out of both the stored ids and the rows on the page, so that the two
    // stay in step.
    std::erase(Main::instance->friends, userID);
    RemoveEntryFromList(UserEntry::Type::Friend, userID);
}

// A user who has just joined still finds themselves among the invited, so they hear their own event too.
void Main::AnnounceInvitationEnded(int instanceID, int invitedID) {
    const JsonObject target{{"puzzle_instance_id", instanceID}, {"target_user_id", invitedID}};
    // If user 7 hosts and withdraws the invitation of user 12, the ids differ and only the others
    // hear it. If user 12 declines, the ids are equal and the event also comes back to user 12.
    Relay::ToGame(instanceID, Relay::Event(RelayedEvent::TARGET_INVITATION_CANCELLED, target),
                  invitedID == instance->userID ? Relay::Audience::Everyone : Relay::Audience::Others);
}

void Main::TargetInvitationSentEventReceived(const Json& event) {
    const InstancePtr puzzle = InstanceOf(event);
    // Only the host's word adds someone to the invited; an event sent by another member is
    // dropped.
    if (!puzzle || event["sender_user_id"].Int() != puzzle->host) return;
    friendsPage->RecordInvited(puzzle, event["target_user_id"].Int(), event["target_username"].Text());
}

void Main::TargetInvitationCancelledEventReceived(const Json& event) {
    const InstancePtr puzzle = InstanceOf(event);
    const int senderID = event["sender_user_id"].Int();
    const int targetID = event["target_user_id"].Int();
    // Two senders can end an invitation: the host, who withdraws it, and the invited user, who
    // declines or has joined. From a third member the event has no effect.
    if (puzzle && (senderID == puzzle->host || senderID == targetID)) friendsPage->RecordUninvited(puzzle, targetID);
}
