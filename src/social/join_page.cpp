/*
 * Checks a typed code before it is tried, and shows the received invitations a few at a time. The
 * invitations themselves live in Main's puzzle_invitation_list, and the rows show only a part of
 * it, so each change to the list is followed by an update of the rows and then of the panels.
 * Declining goes through a confirmation, then the service, and only then leaves the list and is
 * announced.
 */
#include "social/join_page.h"

#include "app/main.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/network.h"
#include "pages/instance_entry.h"

namespace {

constexpr int MIN_CODE_LENGTH = 6;

// Gives the message key of the first check that fails, or null when the code can be tried. "ab1"
// has 3 characters and is too short; "abc-12" has 6 and passes that check, but fails on the
// hyphen.
const char* ObjectionTo(const QString& code) {
    const auto isAllowed = [](char32_t character) { return QChar::isLetter(character) || QChar::isDigit(character); };
    if (code.isEmpty()) return "Messages/enter_join_code";
    if (code.size() < MIN_CODE_LENGTH) return "Messages/code_not_long_enough";
    // Tested as whole code points, so that a letter stored as two UTF-16 units is not judged by
    // its halves.
    if (!std::ranges::all_of(code.toStdU32String(), isAllowed)) return "Messages/codes_contain";
    if (!Network::instance->socketReady) return "Messages/cant_connect_multiplayer_please_check";
    return nullptr;
}

}  // namespace

bool JoinPage::CanTryCodeOrExplain(const QString& code) {
    const char* term = ObjectionTo(code);
    if (term) Requestor::ShowMessage(Tr(term));
    return !term;
}

void JoinPage::OnClick_JoinByCode() {
    const QString code = codeInput.Text().trimmed();
    if (!CanTryCodeOrExplain(code)) return;
    Main::instance->JoinPuzzleByCode(code);
    codeInput.SetText({});
}

void JoinPage::Populate() {
    Main::ClearList(invitationsContent);
    ShowMore(INITIAL_LIST_SIZE);
}

void JoinPage::ShowMore(int numToAdd) {
    std::vector<InstancePtr>& invitations = Main::instance->puzzle_invitation_list;
    // Sorts Main's own list in place, with the greatest LastActivity first, so the invitations
    // added below are the most recent ones not yet shown.
    std::ranges::sort(invitations, std::greater(), &PuzzleInstanceInfo::LastActivity);
    // Counts from the rows already there: with 4 rows and 8 more wanted, the loop stops at 12, or
    // earlier when the invitations run out.
    const int numWanted = GetNumInvitations() + numToAdd;
    for (const InstancePtr& invitation : invitations) {
        if (GetNumInvitations() == numWanted) break;
        if (!Main::FindInstanceInList(invitation->id, invitationsContent)) AddEntry(invitation);
    }
    ShowOnlyPopulatedLists();
}

void JoinPage::AddEntry(const InstancePtr& invitation) {
    invitationsContent.Add<InstanceEntry>(rowTemplate)->Init(invitation, InstanceEntry::Type::Invitation);
}

void JoinPage::ShowOnlyPopulatedLists() {
    invitationsPanel.Show(GetNumInvitations() > 0);
    // Offered only while some invitations have no row yet.
    showMoreInvitationsPanel.Show(GetNumInvitations() < std::ssize(Main::instance->puzzle_invitation_list));
}

bool JoinPage::InvitationCancelled(int instanceID) {
    // A pointer of its own, not a reference into the list, as std::erase moves the elements while
    // it compares them with this one.
    const InstancePtr invitation = Main::instance->GetInvitation(instanceID);
    if (!invitation) return false;
    std::erase(Main::instance->puzzle_invitation_list, invitation);
    RemoveInvitation(instanceID);
    return true;
}

void JoinPage::RemoveInvitation(int instanceID) {
    Main::RemoveInstanceFromList(instanceID, invitationsContent);
    ShowOnlyPopulatedLists();
}

// The invitation stays listed until the join has put its puzzle on the board.
void JoinPage::OnClick_JoinByInvitation(int instanceID) { Main::instance->JoinPuzzleByInvitation(instanceID); }

void JoinPage::OnClick_RemoveInvitation(int instanceID) {
    Requestor::Activate(REMOVE_INVITATION, instanceID, this, Tr("Messages/confirm_decline_invitation"),
                        Tr("General/yes"), Tr("General/no"));
}

void JoinPage::RequestorResponse(int task, int data, Requestor::RequestorButton result) {
    // The instance travels through the dialog as its data; the other button leaves the invitation
    // alone.
    if (task == REMOVE_INVITATION && result == Requestor::LeftButton)
        Main::instance->StartTask(DeclineInvitation(data));
}

// Uses the same request as the host's withdrawal, with the user as their own target.
Task JoinPage::DeclineInvitation(int instanceID) {
    const int userID = Main::instance->userID;
    const auto reply =
        co_await Api::Get("cancel_invitation", {{"puzzle_instance_id", instanceID}, {"target_user_id", userID}});
    if (!reply.SucceededOrExplain(
            {{"user_not_found", "Messages/player_not_found"},
             {"instance_not_found", "Messages/puzzle_not_found"},
             {"only_host_or_invited_can_cancel_invitations", "Messages/only_host_or_invited_can_cancel"},
             {"user_not_invited", "Messages/player_not_invited"}},
            Fallback::UnknownError)) {
        co_return;
    }
    Log("Succeeded in cancelling invitation.");
    InvitationCancelled(instanceID);
    Main::AnnounceInvitationEnded(instanceID, userID);
}

// Neither the Loading page nor one that was opened from here is a page to go back to.
void JoinPage::OnEnable() {
    const Main& main = *Main::instance;
    if (main.page == Main::Page::Puzzle) {
        prevPage = Main::Page::MyPuzzles;
    } else if (main.PageIsInNavigationStack(main.page)) {
        // When neither case applies, prevPage keeps its earlier value for OnClick_Back.
        prevPage = main.page;
    }
}

void JoinPage::OnClick_Back() { Main::instance->NavigateToPage(prevPage, true); }
