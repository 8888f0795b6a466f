// How a host decides who plays.
#include "server/api/endpoints.h"

namespace server {
namespace {

// The caller supplies the refusal, so that each action that is the host's alone can name itself in
// the error.
Instance HostedInstance(Call& call, const char* refusal) {
    Instance instance = NamedInstance(call);
    Require(instance.host == call.user.id, refusal);
    return instance;
}

// Inviting a blocked user is how the host lets them back in.
JsonObject Invite(Call& call, const Instance& instance, const User& guest) {
    Require(instance.RoleOf(guest.id) != Role::Player, "already_playing");
    Require(instance.RoleOf(guest.id) != Role::Invited, "already_invited");
    call.Db().SetRole(instance.id, guest.id, Role::Invited);
    // One direction only: the guest becomes the host's friend at once, while the host becomes the
    // guest's friend when the guest joins through JoinAsFriend.
    call.Db().AddFriend(call.user.id, guest.id);
    return {{"invited_user_id", guest.id}, {"invited_username", guest.username}};
}

}  // namespace

JsonObject InviteByUsername(Call& call) {
    const Instance instance = HostedInstance(call, "only_host_can_invite");
    return Invite(call, instance, UserWithUsername(call));
}

JsonObject InviteByID(Call& call) {
    const Instance instance = HostedInstance(call, "only_host_can_invite");
    return Invite(call, instance, NamedUser(call));
}

// Gives nobody a role, as the address need not belong to a user. The join code in the mail is what
// lets its reader in, through JoinByCode.
JsonObject InviteByEmail(Call& call) {
    const Instance instance = HostedInstance(call, "only_host_can_invite");
    const std::string address = call.EmailAddress("email");
    const std::string title = ExistingPuzzle(call, instance.puzzle_id).title;
    call.AllowMail(call.user.id, address);
    const Mail mail{.to = address,
                    .subject = "An invitation to a jigsaw puzzle",
                    .body = call.user.username + " invites you to solve \"" + title +
                            "\" together in Interlock.\n\nService: " + call.services.serviceUrl +
                            "\nJoin code: " + instance.join_code +
                            "\n\nStart Interlock with that service, open the Join page and enter the code.\n"};
    // Committed before sending, since a mail cannot be taken back if the transaction fails
    // afterwards.
    call.Commit();
    call.services.mailer.Send(mail);
    return {};
}

// Withdrawn by the host, or declined by the invited user.
JsonObject CancelInvitation(Call& call) {
    const Instance instance = NamedInstance(call);
    const User guest = NamedUser(call);
    Require(call.user.id == instance.host || call.user.id == guest.id, "only_host_can_cancel_invitations");
    // Without this check the change to Outsider would also throw out a player or lift a block.
    Require(instance.RoleOf(guest.id) == Role::Invited, "user_not_invited");
    call.Db().SetRole(instance.id, guest.id, Role::Outsider);
    return {};
}

JsonObject RemovePlayer(Call& call) {
    const Instance instance = HostedInstance(call, "only_host_can_remove_players");
    const User player = NamedUser(call);
    Require(instance.RoleOf(player.id) == Role::Player, "user_not_playing");
    Require(player.id != instance.host, NOT_ALLOWED);
    // Blocked and not Outsider, because an outsider who still knows the join code could come
    // straight back, while Join refuses the blocked.
    call.Db().SetRole(instance.id, player.id, Role::Blocked);
    call.Commit();
    // Comes after the commit: a player cut off earlier could reconnect while the database still
    // had them as a player.
    call.services.links.removeFromGame(player.id, instance.id);
    return {};
}

}  // namespace server
