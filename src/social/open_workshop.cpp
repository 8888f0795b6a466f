/*
 * Builds a workshop from the service's JSON and answers which room a member has and which number a
 * room bears. The constructor and later changes both go through Assign, so a member without a room
 * has no entry in the map.
 */
#include "social/open_workshop.h"

#include <algorithm>

#include "net/records.h"
#include "wire/json.h"

WorkshopInfo::WorkshopInfo(const Json& json)
    : id(json["id"].Int()),
      title(json["title"].Text()),
      host(json["host"].Int()),
      join_code(json["join_code"].Text()),
      cur_image_url(json["cur_image_url"].Text()),
      image_urls(ReadStringArray(json["image_urls"])),
      members(json["members"].IdList()),
      puzzles(json["puzzles"].IdList()),
      rooms_open(json["rooms_open"].Flag()),
      creation_time(json["creation_time"].Int()) {
    // A pair that carries NO_ROOM therefore leaves no entry behind.
    for (const auto& [userID, instanceID] : ReadIntIntDictionary(json["room_assignments"])) Assign(userID, instanceID);
}

int WorkshopInfo::RoomOf(int userID) const {
    const auto found = room_assignments.find(userID);
    return found == room_assignments.end() ? NO_ROOM : found->second;
}

void WorkshopInfo::Assign(int userID, int instanceID) {
    if (instanceID == NO_ROOM) {
        room_assignments.erase(userID);
    } else {
        room_assignments[userID] = instanceID;
    }
}

// With puzzles 40 and 70, instance 70 gives 2 and instance 55 gives 0.
int WorkshopInfo::RoomNumber(int instanceID) const {
    const auto found = std::ranges::find(puzzles, instanceID);
    return found == puzzles.end() ? 0 : static_cast<int>(found - puzzles.begin()) + 1;
}
