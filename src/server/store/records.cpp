/*
 * Answers who belongs to an instance or workshop from the lists in the loaded record, without
 * asking the database.
 */
#include "server/store/records.h"

#include <algorithm>

namespace server {
namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

}  // namespace

// A user in none of the lists is an Outsider.
Role Instance::RoleOf(int userID) const {
    if (Contains(players, userID)) return Role::Player;
    if (Contains(invited, userID)) return Role::Invited;
    return Contains(blocked, userID) ? Role::Blocked : Role::Outsider;
}

bool Workshop::HasMember(int userID) const { return Contains(members, userID); }

bool Workshop::HasRoom(int instanceID) const { return Contains(puzzles, instanceID); }

}  // namespace server
