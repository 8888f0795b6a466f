// Invitations that arrive or are withdrawn while the app runs. An event only names the instance; the service says
// what it is.
#include "app/main.h"
#include "net/api.h"
#include "social/join_page.h"
#include "ui/notification.h"

// Null means that the user holds no invitation to that instance; the callers use it as their test.
InstancePtr Main::GetInvitation(int instanceID) const {
    const auto found = std::ranges::find(puzzle_invitation_list, instanceID, &PuzzleInstanceInfo::id);
    return found == puzzle_invitation_list.end() ? nullptr : *found;
}

void Main::InvitationSentEventReceived(const Json& event) {
    StartTask(InvitationReceived(event["puzzle_instance_id"].Int(), event["sender_username"].Text()));
}

Task Main::InvitationReceived(int instanceID, QString senderName) {
    if (GetInvitation(instanceID)) co_return;
    const auto reply = co_await Api::Get("get_puzzle_instance", {{"puzzle_instance_id", instanceID}});
    const bool found = reply.SucceededOrExplain(
        {{"instance_not_found", "Messages/puzzle_not_found"}, {"puzzle_not_found", "Messages/puzzle_not_found"}},
        Fallback::UnknownError);
    // Looked up again, since another task may have added the same invitation during the wait. Two
    // events close together would otherwise list it twice.
    if (!found || GetInvitation(instanceID)) co_return;

    ReadIntoUsernameMap(reply["username_map"]);
    RecordPuzzleInfo(PuzzleInfo(reply["puzzle"]));
    // Must come before Populate, which builds its rows from this list.
    puzzle_invitation_list.push_back(std::make_shared<PuzzleInstanceInfo>(reply["puzzle_instance"]));
    joinPage->Populate();
    notification->ShowNotificaton(Tr("Messages/invitation_from_username", {{"username", senderName}}), Page::Join);
}

void Main::InvitationCancelledEventReceived(const Json& event) {
    const InstancePtr invitation = GetInvitation(event["puzzle_instance_id"].Int());
    // An event from anyone but the invitation's host changes nothing, and neither does one about
    // an instance that is not listed.
    if (invitation && invitation->host == event["sender_user_id"].Int()) joinPage->InvitationCancelled(invitation->id);
}
