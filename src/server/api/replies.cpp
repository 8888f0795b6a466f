/*
 * Turns stored records into the JSON objects that the endpoints answer with. Puzzles, instances
 * and workshops are written field by field under fixed keys, with lists of ids joined into one
 * string. Since those records name users by id alone, UsernameMap gathers the ids from instances
 * or plain lists through chained Add calls, and its ToJson then looks up each name in the caller's
 * transaction.
 */
#include "server/api/replies.h"

#include "wire/numbers.h"

namespace server {

JsonObject ToJson(const Puzzle& puzzle) {
    // A picture never changes under its id.
    constexpr int IMAGE_VERSION = 1;
    // Some keys have no field of their own: the description also serves as the short one, and the
    // creation time as the activation time.
    return {{"id", puzzle.id},
            {"title", puzzle.title},
            {"artist", puzzle.artist},
            {"description", puzzle.description},
            {"short_description", puzzle.description},
            {"link_text", puzzle.link_text},
            {"link_url", puzzle.link_url},
            {"owner_id", NO_ID},
            {"tags", JoinIntList(puzzle.tags)},
            {"creation_time", puzzle.creation_time},
            {"activation_time", puzzle.creation_time},
            {"width", puzzle.width},
            {"height", puzzle.height},
            {"retired", false},
            {"removed", puzzle.removed},
            {"custom_creator_id", puzzle.custom_creator_id},
            {"image_version", IMAGE_VERSION},
            {"cur_popularity", puzzle.cur_popularity},
            {"prev_popularity", puzzle.prev_popularity}};
}

// Writes the join code as it finds it, so a caller whose user must not see it clears it first, as
// GetOpenPuzzles does.
JsonObject ToJson(const Instance& instance, std::string_view state) {
    return {{"id", instance.id},
            {"puzzle_id", instance.puzzle_id},
            {"host", instance.host},
            {"join_code", instance.join_code},
            {"players", JoinIntList(instance.players)},
            {"invited", JoinIntList(instance.invited)},
            {"blocked", JoinIntList(instance.blocked)},
            {"width", instance.width},
            {"height", instance.height},
            {"rotate_pieces", instance.options.rotate_pieces},
            {"allow_auto_sort", instance.options.allow_auto_sort},
            {"show_box", instance.options.show_box},
            {"open", instance.open},
            {"creation_time", instance.creation_time},
            {"last_played_time", instance.last_played_time},
            {"completion_time", instance.completion_time},
            {"time_elapsed", instance.time_elapsed},
            {"num_pieces_placed", instance.num_pieces_placed},
            {"num_moves_made", instance.num_moves_made},
            {"num_connections_made", instance.num_connections_made},
            {"num_connections_made_by_member", ToJson(instance.num_connections_made_by_member)},
            {"state", state},
            {"state_time", instance.state_time}};
}

// JSON keys are strings, so the pair 7 and 12 becomes "7": 12.
JsonObject ToJson(const std::map<int, int>& numbers) {
    JsonObject object;
    for (const auto& [key, value] : numbers) object.Add(std::to_string(key), value);
    return object;
}

JsonObject Summary(const Workshop& workshop) {
    return {{"id", workshop.id},
            {"title", workshop.title},
            {"host", workshop.host},
            {"creation_time", workshop.creation_time}};
}

UsernameMap& UsernameMap::Add(const std::vector<int>& userIDs) {
    ids.insert(userIDs.begin(), userIDs.end());
    return *this;
}

UsernameMap& UsernameMap::Add(const Instance& instance) {
    // Somebody who made connections may since have left all three lists, yet the reply still
    // counts them by id and so needs their name.
    for (const auto& [userID, connections] : instance.num_connections_made_by_member) ids.insert(userID);
    return Add(instance.players).Add(instance.invited).Add(instance.blocked);
}

UsernameMap& UsernameMap::Add(const std::vector<Instance>& instances) {
    for (const Instance& instance : instances) Add(instance);
    return *this;
}

JsonArray UsernameMap::ToJson(Transaction& db) const {
    JsonArray names;
    // An id without a user makes value() throw, so the whole reply fails rather than lacking a
    // name.
    for (const int id : ids) names.Add(JsonObject{{"id", id}, {"username", db.FindUser(id).value().username}});
    return names;
}

}  // namespace server
