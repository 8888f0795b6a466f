// Who is in the open puzzle, and the host's removal of a player.
#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "net/api.h"
#include "net/relay.h"
#include "pages/my_puzzles_page.h"
#include "pages/tutorial.h"
#include "play/vdk_jigsaw.h"
#include "social/friends_page.h"
#include "social/player_list.h"

namespace {

// The ids of those in the first list who are not in the second.
std::vector<int> MissingFrom(const std::vector<UserInfo>& list, const std::vector<UserInfo>& other) {
    std::vector<int> ids;
    for (const UserInfo& user : list) {
        // The order of the first list is kept, so the front of the result is the earliest listed.
        if (!People::GetUserInfo(user.id, other)) ids.push_back(user.id);
    }
    return ids;
}

// Can be repeated without harm, which it must be, since each members message names those already
// counted as well. An invitation is dropped even if the user was a player before.
void CountAsPlayer(PuzzleInstanceInfo& instance, int userID) {
    if (std::ranges::count(instance.players, userID) == 0) instance.players.push_back(userID);
    std::erase(instance.invited, userID);
}

}  // namespace

// While a join runs this is the puzzle being joined, because BeginJoin has left the old one. The
// result can be null, when neither is known.
InstancePtr Main::CurrentInstance() const {
    return puzzleInstance ? puzzleInstance : GetInstanceInfo(attemptToJoinPuzzleInstanceID);
}

// Someone who has dropped out of the game but is still listed as a player counts too. Callers must
// make sure that there is a current instance, as it is dereferenced for anyone who is not among
// the members.
bool Main::TakesPart(int playerID) const {
    return GetUserInfo(playerID, member_info_list) || std::ranges::count(CurrentInstance()->players, playerID) > 0;
}

bool Main::IsFromFellowPlayer(const Json& event) const {
    // The order matters: puzzleInstance is read only once the puzzle is known to be open. A
    // running attempt to join, which has a start time other than 0, rules the event out.
    return IsPuzzleOpen() && attemptToJoinStartTime == 0 && event["puzzle_instance_id"].Int() == puzzleInstance->id &&
           TakesPart(event["sender_user_id"].Int());
}

void Main::MembersEventReceived(const Json& message) {
    // The message carries the whole list, not a change to it, so the old one is set aside for
    // comparison.
    const std::vector<UserInfo> previous = std::exchange(member_info_list, {});
    for (const Json& element : message["members"].Elements()) {
        const UserInfo member{element["id"].Int(), element["username"].Text(), true};
        member_info_list.push_back(member);
        usernameMap[member.id] = member.username;
        if (const InstancePtr current = CurrentInstance()) CountAsPlayer(*current, member.id);
    }
    // ShakeHands waits for this time to reach its token. BeginJoin empties the list, so from then
    // on it holds what came for the present attempt.
    membersReceivedTime = Clock::Real();

    // After BeginJoin the previous list is empty, so the first message makes everyone it names a
    // newcomer.
    if (member_info_list.size() > previous.size()) {
        std::ranges::for_each(MissingFrom(member_info_list, previous), [this](int id) { WelcomeNewcomer(id); });
    }
    // Going from 2 members to 3 counts, but entering a game of three, from 0 to 3, does not.
    const bool oneJoined = MemberCount() > 1 && member_info_list.size() == previous.size() + 1;
    if (oneJoined && IsPuzzleOpen() && puzzleInstance->open) tutorial->Init(Tutorial::Step::OPEN_PUZZLE);
    AnnounceMemberChange(previous);

    friendsPage->InitPlayersList();
    friendsPage->UpdateFriendsList();
    playerList->Populate(member_info_list);
    UpdateChatState();
}

void Main::WelcomeNewcomer(int newcomerID) {
    mutedUsers[newcomerID] = false;
    ShareMuteState(newcomerID);
    TransmitSelectedPieces(newcomerID);
}

// Only one who comes or goes alone is named.
void Main::AnnounceMemberChange(const std::vector<UserInfo>& previous) {
    const std::vector<int> newcomers = MissingFrom(member_info_list, previous);
    const std::vector<int> leavers = MissingFrom(previous, member_info_list);
    // The sizes decide: 3 to 4 is announced as an arrival, 2 to 4 not at all.
    if (MemberCount() > 1 && member_info_list.size() == previous.size() + 1 && !newcomers.empty()) {
        ShowNotification(Tr("Messages/username_joined", {{"username", GetUsername(newcomers.front())}}));
    } else if (previous.size() == member_info_list.size() + 1 && !leavers.empty()) {
        ShowNotification(Tr("Messages/username_left", {{"username", GetUsername(leavers.front())}}));
    }
}

void Main::UserMuteStateEventReceived(const Json& event) {
    const int sender = event["sender_user_id"].Int();
    const bool muted = event["muted"].Int() != 0;
    Log("User ", sender, " muted: ", muted);
    mutedUsers[sender] = muted;
    // The map is set beforehand, so a list that looks the sender up finds the new state.
    for (PlayerList* list : PlayerList::all) list->UpdateUserState(sender);
}

void Main::AddFriendEventReceived(const Json& event) {
    const int friendID = event["target_user_id"].Int();
    // Heeded only when the friend to add is the sender, so nobody can add a third person.
    if (friendID > 0 && friendID == event["sender_user_id"].Int()) AddFriend(friendID, event["target_username"].Text());
}

Task Main::RemovePlayer(int playerID) {
    if (!puzzleInstance) co_return;
    // Kept across the wait, during which the user may leave this puzzle or enter another.
    const int instanceID = puzzleInstance->id;
    const auto reply =
        co_await Api::Get("remove_player", {{"target_user_id", playerID}, {"puzzle_instance_id", instanceID}});
    // Without this check ForgetPlayer could dereference null, or strike the player from a
    // different puzzle.
    if (!puzzleInstance || puzzleInstance->id != instanceID) co_return;
    if (!reply.SucceededOrExplain({{"instance_not_found", "Messages/puzzle_not_found"},
                                   {"only_host_can_remove_players", "Messages/only_host_can_remove"},
                                   {"user_not_found", "Messages/player_not_found"},
                                   {"user_not_playing", "Messages/user_not_playing_puzzle"}},
                                  Fallback::UnknownError)) {
        co_return;
    }
    Log("Succeeded in removing player ", playerID);
    // Nothing changes here or elsewhere until the service has agreed. The others are then told to
    // forget the player, and the player gets an event of their own.
    ForgetPlayer(playerID);
    Relay::ToGame(instanceID,
                  Relay::Event(RelayedEvent::TARGET_USER_REMOVED,
                               {{"puzzle_instance_id", instanceID}, {"target_user_id", playerID}}),
                  Relay::Audience::Others);
    Relay::ToUser(playerID, Relay::Event(RelayedEvent::USER_REMOVED, {{"puzzle_instance_id", instanceID}}));
}

// Needs an open puzzle. An ID that is not in the list is simply passed over, and member_info_list
// stays as it is until the next members message.
void Main::ForgetPlayer(int playerID) {
    std::erase(puzzleInstance->players, playerID);
    friendsPage->RemoveEntryFromList(UserEntry::Type::Playing, playerID);
    friendsPage->UpdateFriendsList();
}

void Main::TargetUserRemovedEventReceived(const Json& event) {
    if (!puzzleInstance || puzzleInstance->open || event["puzzle_instance_id"].Int() != puzzleInstance->id) return;
    if (event["sender_user_id"].Int() == puzzleInstance->host) ForgetPlayer(event["target_user_id"].Int());
}

void Main::UserRemovedEventReceived(const Json& event) {
    if (puzzleInstance && puzzleInstance->open) return;
    // Looked up by ID, since the user may be removed from a puzzle that is not open here. This
    // pointer also keeps the instance alive when ExitPuzzle resets puzzleInstance and the list
    // lets go of it.
    const InstancePtr lost = GetInstanceInfo(event["puzzle_instance_id"].Int());
    if (!lost || event["sender_user_id"].Int() != lost->host) return;

    if (IsPuzzleOpen() && puzzleInstance->id == lost->id) {
        // The service would refuse a closing save now, and a refused save costs the link.
        puzzleStartNumMoves = jigsaw->puzzleMoves;
        // RecordVisit saves an unsolved puzzle only if moves were made since the start. With 40 at
        // the start and 55 now it would save; with both at 55 it does not, so the count must be
        // set before this call.
        ExitPuzzle();
        Requestor::ShowMessage(Tr("Messages/removed_by_host"));
    }
    std::erase(puzzle_instance_list, lost);
    // Comes after ExitPuzzle, which still updates this entry through RecordVisit.
    myPuzzlesPage->RemoveEntry(lost->id);
}
