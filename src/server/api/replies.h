// The records as the app reads them. Its readers take the number 0 for true and null for the text "null", so flags
// are always true or false, and nothing is null.
#pragma once

#include <set>

#include "server/store/store.h"
#include "wire/json_writer.h"

namespace server {

JsonObject ToJson(const Puzzle& puzzle);
JsonObject ToJson(const Instance& instance, std::string_view state = {});

template <typename Record>
JsonArray ToJson(const std::vector<Record>& records) {
    JsonArray array;
    for (const Record& record : records) array.Add(ToJson(record));
    return array;
}

JsonObject ToJson(const std::map<int, int>& numbers);
// What a list of workshops shows.
JsonObject Summary(const Workshop& workshop);

// Gathers the users that a reply names, for its "username_map".
class UsernameMap {
public:
    UsernameMap& Add(const std::vector<int>& userIDs);
    UsernameMap& Add(const Instance& instance);
    UsernameMap& Add(const std::vector<Instance>& instances);
    JsonArray ToJson(Transaction& db) const;

private:
    std::set<int> ids;
};

}  // namespace server
