// The four statistics: a user's own, and everybody's best.
#include "server/api/endpoints.h"

namespace server {
namespace {

constexpr int RANKS_LISTED = 100;

// Ties the key used in the replies to the counter and the period that it is read from.
struct Statistic {
    std::string_view key;
    Counter counter;
    Transaction::Period period;
};

// Both functions below loop over this table, so a row added here appears in a user's own counters
// and in the rankings alike.
constexpr Statistic STATISTICS[] = {
    {"num_pieces_connected_monthly", Counter::Connections, Transaction::Period::ThisMonth},
    {"num_pieces_connected", Counter::Connections, Transaction::Period::AllTime},
    {"num_puzzles_completed_monthly", Counter::Completions, Transaction::Period::ThisMonth},
    {"num_puzzles_completed", Counter::Completions, Transaction::Period::AllTime},
};

}  // namespace

JsonObject OwnCounters(Transaction& db, int userID) {
    JsonObject counters;
    for (const auto& [key, counter, period] : STATISTICS) counters.Add(key, db.CounterValue(userID, counter, period));
    return counters;
}

// Entries keep the order in which the database returns them. A statistic without entries still
// gets its key, with an empty array.
JsonObject Ranks(Transaction& db) {
    JsonObject boards;
    for (const auto& [key, counter, period] : STATISTICS) {
        JsonArray board;
        for (const Rank& rank : db.Ranks(counter, period, RANKS_LISTED)) {
            board.Add(JsonObject{{"name", rank.username}, {"id", rank.userID}, {"val", rank.value}});
        }
        boards.Add(key, board);
    }
    return boards;
}

}  // namespace server
