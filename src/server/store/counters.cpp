// The users' statistics. They are kept month by month, so nothing has to be reset when a month ends.
#include <chrono>

#include "server/store/store.h"

namespace server {
namespace {

// Numbers the months in UTC so that neighbours differ by one, even across a new year: December
// 2023 is 2023 * 12 + 12 = 24288 and January 2024 is 24289.
int MonthOf(Time time) {
    using namespace std::chrono;
    const year_month_day date = floor<days>(sys_seconds(seconds(time)));
    return static_cast<int>(date.year()) * 12 + static_cast<int>(static_cast<unsigned>(date.month()));
}

// 0 lies below the number of any present-day month, so `month >= 0` leaves no row out.
int FirstMonth(Transaction::Period period, Time now) {
    return period == Transaction::Period::ThisMonth ? MonthOf(now) : 0;
}

}  // namespace

void Transaction::AddToCounter(int userID, Counter counter, int amount) {
    db.Run("INSERT INTO counters VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET value = value + excluded.value", userID,
           counter, MonthOf(now), amount);
}

// total() gives 0 where sum() would give NULL, so a user without rows reads as 0.
int Transaction::CounterValue(int userID, Counter counter, Period period) {
    return db
        .Value<int>("SELECT total(value) FROM counters WHERE user = ? AND counter = ? AND month >= ?", userID, counter,
                    FirstMonth(period, now))
        .value();
}

// Users without a row in the period are left out. Of equal scores, the lower id comes first.
std::vector<Rank> Transaction::Ranks(Counter counter, Period period, int limit) {
    auto rows = db.Query(
        "SELECT id, username, sum(value) AS score FROM counters JOIN users ON id = user"
        " WHERE counter = ? AND month >= ? GROUP BY id ORDER BY score DESC, id LIMIT ?",
        counter, FirstMonth(period, now), limit);
    std::vector<Rank> ranks;
    for (Rank rank; rows.Next(rank.userID, rank.username, rank.value);) ranks.push_back(rank);
    return ranks;
}

}  // namespace server
