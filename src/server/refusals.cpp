/*
 * Keeps, for each kind and address, when its last line was written and how many refusals it has
 * held back since. One mutex guards this state and stays locked while a line is written.
 */
#include "server/refusals.h"

#include "server/log.h"

namespace server {

void RefusalLog::Refused(std::string_view kind, std::string_view address, Clock::time_point now) {
    const std::scoped_lock lock(mutex);
    auto key = std::pair<std::string, std::string>(kind, address);
    auto found = told.find(key);
    // Only a new key that finds the map full pays for this scan.
    if (found == told.end() && told.size() >= MOST_ADDRESSES) ForgetOld(now);
    if (found == told.end() && told.size() >= MOST_ADDRESSES) {
        ++overflow.since;
        // A default time means that no such line was written yet, so the first goes out at once.
        if (now - overflow.at < QUIET && overflow.at != Clock::time_point{}) return;
        Log("Refused (", kind, ") ", overflow.since, " times more, from more addresses than are told apart");
        overflow = {now, 0};
        return;
    }
    if (found == told.end()) {
        told.emplace(std::move(key), Told{now, 0});
        Log("Refused (", kind, ") ", address);
        return;
    }
    Told& last = found->second;
    if (now - last.at < QUIET) {
        ++last.since;
        return;
    }
    // Refusals at 0, 10 and 20 seconds write one line; the next, at 60, reports 2.
    Log("Refused (", kind, ") ", address, ", and ", last.since, " times since the last line");
    last = {now, 0};
}

void RefusalLog::ForgetOld(Clock::time_point now) {
    std::erase_if(told, [&](const auto& entry) { return now - entry.second.at >= QUIET; });
}

RefusalLog& RefusalLog::Shared() {
    static RefusalLog log;
    return log;
}

}  // namespace server
