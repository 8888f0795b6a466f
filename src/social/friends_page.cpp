/*
 * Keeps three lists for the open puzzle: its players, those invited and the user's friends.
 * Initialize builds them all from Main's records, and later changes add or remove single rows.
 * RecordInvited and RecordUninvited change the puzzle's record before the rows, because the invite
 * buttons are worked out from the record. Removals and invitations of friends wait for a
 * confirmation, whose answer comes back with the user's ID.
 */
#include "social/friends_page.h"

#include "app/main.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"

namespace {

using Type = UserEntry::Type;

// Names and online states are copied as they are now, so a list has to be built again to show a
// later change.
std::vector<UserInfo> ListedByName(const std::vector<int>& userIDs) {
    std::vector<UserInfo> users;
    for (const int id : userIDs) users.push_back({id, Main::instance->GetUsername(id), Main::UserIsOnline(id)});
    Main::SortByUsername(users);
    return users;
}

}  // namespace

void Main::AddFriend(int userID, const QString& username) {
    // Stops a friend from getting a second row when added twice.
    if (instance->IsFriend(userID)) return;
    instance->friends.push_back(userID);
    // try_emplace leaves a name that is already known as it is.
    instance->usernameMap.try_emplace(userID, username);
    instance->friendsPage->AddEntryToList(Type::Friend, userID, username, {.allowRemove = true});
}

bool Main::IsPuzzleHost() const { return puzzleInstance && puzzleInstance->host == userID; }
// In an open puzzle not even the host may remove players.
bool Main::MayRemovePlayers() const { return IsPuzzleHost() && !puzzleInstance->open; }

void Main::ConfirmRemovePlayer(int playerID, const QString& name) {
    // The listener is Main, not the friends page, so the question can also be asked from the
    // member menu.
    Requestor::Activate(REMOVE_PLAYER, playerID, this, Tr("Messages/confirm_remove_from_puzzle", {{"username", name}}),
                        Tr("General/yes"), Tr("General/no"));
}

void FriendsPage::Initialize() {
    const Main& main = *Main::instance;
    if (!main.puzzleInstance) return;
    // What was typed for the last puzzle is not meant for this one.
    usernameInput.SetText({});
    emailInput.SetText({});
    hostPanel.Show(main.IsPuzzleHost());
    joinCodeText.SetText(main.puzzleInstance->join_code.toLower());
    InitPlayersList();
    InitInvitedList();
    InitFriendsList();
    // Comes last, as it goes by the number of rows that the calls above have made.
    ShowOnlyPopulatedLists();
}

void FriendsPage::InitPlayersList() {
    const Main& main = *Main::instance;
    if (!main.puzzleInstance) return;
    Main::ClearList(playingContent);
    const std::vector<UserInfo> players = ListedByName(main.puzzleInstance->players);
    // Two passes over the sorted names put those online first, each group in order of name: with
    // Ann offline and Bob and Cara online, the rows are Bob, Cara, Ann.
    for (const bool online : {true, false}) {
        for (const UserInfo& player : players) {
            if (player.online != online) continue;
            Log("Player ID: ", player.id, ", username: ", player.username, ", online: ", online);
            // The host gets no remove button on their own row.
            AddEntry(Type::Playing, player.id, player.username,
                     {.online = online, .allowRemove = main.MayRemovePlayers() && player.id != main.userID});
        }
    }
}

void FriendsPage::InitInvitedList() {
    Main::ClearList(invitedContent);
    // Reads the puzzle without a check, so it may only be called while one is open; Initialize
    // sees to that.
    for (const UserInfo& user : ListedByName(Main::instance->puzzleInstance->invited)) {
        Log("Invited ID: ", user.id, ", username: ", user.username);
        AddEntry(Type::Invited, user.id, user.username, {.allowRemove = Main::instance->IsPuzzleHost()});
    }
}

void FriendsPage::InitFriendsList() {
    Main::ClearList(friendsContent);
    for (const UserInfo& user : ListedByName(Main::instance->friends)) {
        AddEntry(Type::Friend, user.id, user.username, {.allowRemove = true});
    }
    // The rows must exist by now, since this sets the invite button on each of them.
    UpdateFriendsList();
}

void FriendsPage::UpdateFriendsList() {
    const InstancePtr& puzzle = Main::instance->puzzleInstance;
    if (!puzzle) return;
    for (UserEntry* row : friendsContent.Rows<UserEntry>()) {
        const int id = row->GetUserID();
        // The two counts add up to 0 only for a friend who is in neither list.
        row->ShowInviteButton(std::ranges::count(puzzle->players, id) + std::ranges::count(puzzle->invited, id) == 0);
    }
}

RowList FriendsPage::ListOf(Type type) const {
    return type == Type::Playing ? playingContent : type == Type::Invited ? invitedContent : friendsContent;
}

// Callers that go through a sorted list leave the index at its default of -1; AddEntryToList works
// out a place.
void FriendsPage::AddEntry(Type type, int userID, const QString& username, UserEntry::Shown shown, int index) {
    ListOf(type).Add<UserEntry>(rowTemplate, index)->Init(type, userID, username, shown);
}

void FriendsPage::AddEntryToList(Type type, int userID, const QString& username, UserEntry::Shown shown) {
    const auto rows = ListOf(type).Rows<UserEntry>();
    // Finds the first row whose name does not come before the new one, and the new row takes its
    // index. Between Ann and Cara, Bob gets 1. A name equal to an existing one goes above it, and
    // a name after all others gets the number of rows.
    const auto next = std::ranges::find_if(
        rows, [&](const UserEntry* row) { return !Localization::Precedes(row->GetUsername(), username); });
    AddEntry(type, userID, username, shown, static_cast<int>(next - rows.begin()));
    ShowOnlyPopulatedLists();
}

void FriendsPage::RemoveEntryFromList(Type type, int userID) {
    const auto rows = ListOf(type).Rows<UserEntry>();
    const auto row = std::ranges::find(rows, userID, &UserEntry::GetUserID);
    // A user without a row is no error, so a removal can be repeated.
    if (row != rows.end()) ListOf(type).Remove(*row);
    ShowOnlyPopulatedLists();
}

void FriendsPage::ShowOnlyPopulatedLists() {
    playingPanel.Show(playingContent.Count() > 0);
    invitedPanel.Show(invitedContent.Count() > 0);
    // Friends are listed only to be invited, which is the host's part, so other players never see
    // this panel.
    friendsPanel.Show(friendsContent.Count() > 0 && Main::instance->IsPuzzleHost());
}

void FriendsPage::RecordInvited(const InstancePtr& puzzle, int userID, const QString& username) {
    Main& main = *Main::instance;
    // Guards the record and the rows together: a user already on record is not given another row.
    if (std::ranges::count(puzzle->invited, userID) > 0) return;
    puzzle->invited.push_back(userID);
    main.usernameMap.try_emplace(userID, username);
    // The user may have opened another puzzle while the request was under way. The invitation
    // still belongs on its own puzzle's record, but not in the lists on show.
    if (puzzle != main.puzzleInstance) return;
    AddEntryToList(Type::Invited, userID, username, {.allowRemove = main.IsPuzzleHost()});
    UpdateFriendsList();
}

void FriendsPage::RecordUninvited(const InstancePtr& puzzle, int userID) {
    // Erasing an ID that is not there changes nothing.
    std::erase(puzzle->invited, userID);
    if (puzzle != Main::instance->puzzleInstance) return;
    RemoveEntryFromList(Type::Invited, userID);
    // Gives the friend their invite button back, now that the record no longer holds them.
    UpdateFriendsList();
}

void FriendsPage::OnClick_InviteByUsername() {
    // Trimming first makes a field of nothing but spaces count as empty.
    const QString username = usernameInput.Text().trimmed();
    if (username.isEmpty()) return Requestor::ShowMessage(Tr("Messages/enter_username"));
    Main::instance->StartTask(InviteByUsername(username));
}

void FriendsPage::OnClick_InviteByEmail() {
    const QString address = emailInput.Text().trimmed();
    if (address.isEmpty()) return Requestor::ShowMessage(Tr("Messages/enter_valid_email"));
    Main::instance->StartTask(InviteByEmail(address));
}

void FriendsPage::OnClick_Invite(int userID, const QString& username) {
    Confirm(INVITE_FRIEND, "Messages/confirm_invite_username", userID, username);
}

void FriendsPage::OnClick_Remove(Type type, int userID, const QString& username) {
    switch (type) {
        // Main asks this question and gets the answer itself; the other two come back to
        // RequestorResponse here.
        case Type::Playing: return Main::instance->ConfirmRemovePlayer(userID, username);
        case Type::Invited: return Confirm(REMOVE_INVITATION, "Messages/confirm_cancel_invitation", userID, username);
        case Type::Friend: return Confirm(REMOVE_FRIEND, "Messages/confirm_remove_from_friends", userID, username);
    }
}

// The user's ID travels with the question and returns as data, so the page need not remember whom
// it asked about.
void FriendsPage::Confirm(RequestorTasks task, const QString& term, int userID, const QString& username) {
    Requestor::Activate(task, userID, this, Tr(term, {{"username", username}}), Tr("General/yes"), Tr("General/no"));
}

void FriendsPage::RequestorResponse(int task, int data, Requestor::RequestorButton result) {
    // Any answer but the left button leaves everything as it was.
    if (result != Requestor::LeftButton) return;
    if (task == INVITE_FRIEND) Main::instance->StartTask(InviteFriend(data));
    if (task == REMOVE_FRIEND) Main::instance->StartTask(RemoveFriend(data));
    if (task == REMOVE_INVITATION) Main::instance->StartTask(CancelInvitation(data));
}
