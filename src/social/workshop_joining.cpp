// Entering a workshop's group on the game server, and following who is in it. A workshop join shares its token with
// the puzzle joins, so whichever attempt began last is the one that counts.
#include <cmath>

#include "app/main.h"
#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "net/network.h"
#include "net/relay.h"
#include "social/player_list.h"
#include "social/workshop_page.h"

namespace {

std::string GroupCommand(std::string_view command, int workshopID) {
    return JsonObject{{"command", command}, {"group_id", std::to_string(workshopID)}}.Text(Closing::TrailingComma);
}

// The ids of those in the first list who are not in the second.
std::vector<int> MissingFrom(const std::vector<UserInfo>& list, const std::vector<UserInfo>& other) {
    std::vector<int> ids;
    for (const UserInfo& user : list) {
        if (!People::GetUserInfo(user.id, other)) ids.push_back(user.id);
    }
    return ids;
}

}  // namespace

void Main::TakeInWorkshop(const Json& json) {
    workshop.emplace(json);
    // The rooms that the user plays in are filed with the user's own puzzles, so that they can be entered.
    for (const Json& element : json["puzzle_instances"].Elements()) {
        const PuzzleInstanceInfo room(element);
        if (room.id > 0 && !GetInstanceInfo(room.id)) {
            puzzle_instance_list.push_back(std::make_shared<PuzzleInstanceInfo>(room));
        }
    }
}

WorkshopRecord* Main::GetWorkshopRecord(int workshopID) {
    const auto found = std::ranges::find(workshop_record_list, workshopID, &WorkshopRecord::id);
    return found == workshop_record_list.end() ? nullptr : &*found;
}

void Main::JoinWorkshop() { StartTask(RunWorkshopJoin()); }

Task Main::RunWorkshopJoin() {
    if (!workshop) co_return;
    const int workshopID = workshop->id;
    Log("Joining workshop '", workshop->title, "' (", workshopID, ").");
    loadingText.SetText(Tr("Messages/loading"));
    NavigateToPage(Page::Loading, false);

    // As with puzzles, the token must be later than anything that has happened in this frame.
    const double token = attemptToJoinStartTime =
        std::nextafter(std::max(Clock::Real(), attemptToJoinStartTime), HUGE_VAL);
    workshop_member_info_list.clear();
    if (Network::instance->socketReady) {
        Network::instance->SendCommand(GroupCommand(Command::JOIN_GROUP, workshopID), true);
        co_await Until([=, this] {
            return attemptToJoinStartTime != token || Clock::Real() > token + ATTEMPT_JOIN_MAX_WAIT ||
                   membersReceivedTime >= token || !workshop;
        });
    }
    // A newer attempt has the Loading page and the token now.
    if (attemptToJoinStartTime != token) co_return;

    if (workshop && workshop->id == workshopID && membersReceivedTime >= token) {
        Log("Members event received.");
        NavigateToPage(Page::Workshop, false);
        workshopPage->Init();
    } else {
        Requestor::ShowMessage(Tr("Messages/cant_connect_multiplayer_please_check"));
        // Without the group, the lobby would hear nothing of the host; the user may try again from the list.
        workshop.reset();
        UpdateChatState();
    }
    if (page == Page::Loading) NavigateBack();
    attemptToJoinStartTime = 0;
}

void Main::ExitWorkshop() {
    if (Network::instance->socketReady && workshop) {
        Network::instance->SendCommand(GroupCommand(Command::EXIT_GROUP, workshop->id));
    }
    NavigateToPage(Page::Workshops, true);
    workshop.reset();
    UpdateChatState();
}

void Main::GroupMembersEventReceived(const Json& message) {
    const std::vector<UserInfo> previous = std::exchange(workshop_member_info_list, {});
    for (const Json& element : message["members"].Elements()) {
        const bool inGame = element["in_game"].Flag();
        const UserInfo member{element["id"].Int(), element["username"].Text(), !inGame};
        Log("Workshop member User ", member.id, ": '", member.username, "', in_game: ", inGame ? "True" : "False");
        workshop_member_info_list.push_back(member);
        if (workshop && std::ranges::count(workshop->members, member.id) == 0) workshop->members.push_back(member.id);
        usernameMap[member.id] = member.username;
    }
    membersReceivedTime = Clock::Real();

    if (page == Page::Workshop) {
        const std::vector<int> newcomers = MissingFrom(workshop_member_info_list, previous);
        const std::vector<int> departed = MissingFrom(previous, workshop_member_info_list);
        if (workshop_member_info_list.size() > previous.size()) {
            for (const int newcomer : newcomers) {
                mutedUsers[newcomer] = false;
                ShareMuteState(newcomer);
            }
        }
        // Only one who comes or goes alone is named.
        if (workshop_member_info_list.size() > 1 && workshop_member_info_list.size() == previous.size() + 1 &&
            !newcomers.empty()) {
            ShowNotification(Tr("Messages/username_joined", {{"username", GetUsername(newcomers.front())}}));
        }
        if (workshop_member_info_list.size() + 1 == previous.size() && !departed.empty()) {
            ShowNotification(Tr("Messages/username_left", {{"username", GetUsername(departed.front())}}));
        }
        if (workshop && workshop->host == userID) {
            workshopPage->UpdateMembersList();
            workshopPage->UpdateBreakoutPuzzleEntries();
        }
    }
    workshopPage->workshopPlayerList->Populate(workshop_member_info_list);
    UpdateChatState();
}
