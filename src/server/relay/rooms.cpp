// Entering and leaving games and groups. A client is in at most one of each.
#include <algorithm>
#include <set>

#include "server/relay/hub.h"
#include "wire/framing.h"
#include "wire/json.h"
#include "wire/json_writer.h"
#include "wire/messages.h"

namespace server {
namespace {

// A block of shared messages takes no more beyond this, so that a reader that holds one is not charged much too little.
constexpr size_t MOST_SHARED_BYTES = 64 << 10;

}  // namespace

bool Hub::IsInGame(int userID, int instanceID) const {
    const Client* client = FindClient(userID);
    return client && client->game && client->game->id == instanceID;
}

bool Hub::IsInGroup(int userID, int workshopID) const {
    const Client* client = FindClient(userID);
    return client && client->group && client->group->id == workshopID;
}

// Joining a game twice enters it once, but sends the member list again.
void Hub::JoinGame(Client& client, int instanceID) {
    Consult(client, [this, &client, instanceID, userID = client.userID](Transaction& db) -> Sequel {
        const auto instance = db.FindInstance(instanceID);
        if (!instance || instance->RoleOf(userID) != Role::Player) {
            return [&client] { Tell(client, ServerMessage::NOT_IN_GAME); };
        }
        return [this, &client, instanceID, host = instance->host] {
            const bool wasPlaying = client.game != nullptr;
            if (!IsInGame(client.userID, instanceID)) {
                // Leaving comes first: Leave clears client.game, so after Enter it would take the
                // client out of the new room instead.
                AnnounceMembers(Leave(games, client.game, client));
                client.game = Enter(games, instanceID, host, client);
            }
            AnnounceMembers(client.game);
            // The group sees only whether a member is in some game, so a move between games
            // changes nothing there.
            if (!wasPlaying) AnnounceGroupMembers(client.group);
        };
    });
}

void Hub::JoinGroup(Client& client, int workshopID) {
    Consult(client, [this, &client, workshopID, userID = client.userID](Transaction& db) -> Sequel {
        const auto workshop = db.FindWorkshop(workshopID);
        if (!workshop || !workshop->HasMember(userID)) return [&client] { Tell(client, ServerMessage::NOT_IN_GROUP); };
        return [this, &client, workshopID, host = workshop->host] {
            if (!IsInGroup(client.userID, workshopID)) {
                ExitGroup(client);
                client.group = Enter(groups, workshopID, host, client);
            }
            AnnounceGroupMembers(client.group);
        };
    });
}

void Hub::ExitGame(Client& client) {
    if (!client.game) return;
    AnnounceMembers(Leave(games, client.game, client));
    AnnounceGroupMembers(client.group);
}

void Hub::ExitGroup(Client& client) { AnnounceGroupMembers(Leave(groups, client.group, client)); }

void Hub::RemoveFromGame(int userID, int instanceID) {
    // The user may have hung up or changed games before this runs; the check covers both, and
    // ensures that FindClient finds a client.
    if (IsInGame(userID, instanceID)) ExitGame(*FindClient(userID));
}

// The host given for a room that exists is ignored. The client must not be in the room yet, as
// nothing here looks for a duplicate. Clients keep the pointer, so rooms must stay in place while
// others are added.
Hub::Room* Hub::Enter(Rooms& rooms, int id, int host, Client& client) {
    Room& room = rooms.try_emplace(id, Room{.id = id, .host = host}).first->second;
    room.members.push_back(&client);
    // Whoever holds shared messages has had all of them, and is charged for all.
    room.outgoing.reset();
    return &room;
}

// Clears the client's pointer to the room, and returns the room if anybody is left in it.
Hub::Room* Hub::Leave(Rooms& rooms, Room*& room, Client& client) const {
    Room* left = std::exchange(room, nullptr);
    if (!left) return nullptr;
    std::erase(left->members, &client);
    // Otherwise one who left could hold a block that grows with messages it is not sent.
    left->outgoing.reset();
    // The ID is copied, as erase destroys the room that holds it; the exchange makes the result
    // null.
    if (left->members.empty()) rooms.erase(int{std::exchange(left, nullptr)->id});
    if (onLeft) onLeft(client.userID);
    return left;
}

void Hub::AnnounceMembers(const Room* game) {
    if (!game) return;
    JsonArray members;
    for (const Client* member : game->members) {
        members.Add(JsonObject{{"id", member->userID}, {"username", member->username}});
    }
    Broadcast(*game, JsonObject{{"command", ServerMessage::MEMBERS}, {"members", members}}.Text());
}

void Hub::AnnounceGroupMembers(const Room* group) {
    if (!group) return;
    JsonArray members;
    for (const Client* member : group->members) {
        members.Add(
            JsonObject{{"id", member->userID}, {"username", member->username}, {"in_game", member->game != nullptr}});
    }
    Broadcast(*group, JsonObject{{"command", ServerMessage::GROUP_MEMBERS}, {"members", members}}.Text());
}

// The message is stored once, and each link gets its range. If the block holds 200 bytes and
// message and trailer take 50, that is offset 200, size 50; the next starts at 250, and a link
// that has not begun to write joins both into one run.
void Hub::Broadcast(const Room& room, std::string_view message, int excludedUserID) {
    std::shared_ptr<SharedMessages> shared = room.outgoing.lock();
    // A sealed block must not grow, since appending could move bytes that a write points to.
    // Another excluded user means other recipients. The size is checked before appending, so a
    // block of 65,535 bytes still takes one more message.
    if (!shared || shared->sealed || room.outgoingExcludedUserID != excludedUserID ||
        shared->bytes.size() >= MOST_SHARED_BYTES) {
        shared = std::make_shared<SharedMessages>();
        room.outgoing = shared;
        room.outgoingExcludedUserID = excludedUserID;
    }
    const size_t offset = shared->bytes.size();
    shared->bytes.append(message).append(MESSAGE_TRAILER);
    const size_t size = shared->bytes.size() - offset;
    for (Client* member : room.members) {
        // A link without room for this aborts, but posts its close handler, so that handler cannot
        // change the members during the loop.
        if (member->userID != excludedUserID) member->link->Send(shared, offset, size);
    }
}

void Hub::SendPlayerCounts(Client& client, const FlatJson& command) const {
    std::set<int> instanceIDs;
    for (const Json& id : Json::Parse(command.Raw("game_ids")).Elements()) instanceIDs.insert(id.Int());
    JsonObject counts;
    for (const int id : instanceIDs) {
        const Room* game = FindRoom(Envelope::Game, id);
        // A room exists only while somebody is in it, so an ID without one counts 0.
        counts.Add(std::to_string(id), game ? game->members.size() : 0);
    }
    client.link->Send(JsonObject{{"command", ServerMessage::PLAYER_COUNTS}, {"counts", counts}}.Text());
}

}  // namespace server
