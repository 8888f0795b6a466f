#include "server/api/throttle.h"

#include <algorithm>

namespace server {
namespace {

std::string KeyOf(const Throttle::Count& count) { return std::string(count.limit.name) + '\n' + count.key; }

}  // namespace

bool Throttle::IsLockedOut(const Count& count, Time now) {
    const std::scoped_lock lock(mutex);
    return IsLockedOutLocked(count, now);
}

void Throttle::Record(const Count& count, Time now) {
    const std::scoped_lock lock(mutex);
    RecordLocked(count, now);
}

bool Throttle::Admit(std::initializer_list<Count> counts, Time now) {
    const std::scoped_lock lock(mutex);
    if (std::ranges::any_of(counts, [&](const Count& count) { return IsLockedOutLocked(count, now); })) return false;
    for (const Count& count : counts) RecordLocked(count, now);
    return true;
}

bool Throttle::IsLockedOutLocked(const Count& count, Time now) const {
    const auto found = tallies.find(KeyOf(count));
    return found != tallies.end() && now < found->second.lockedUntil;
}

void Throttle::RecordLocked(const Count& count, Time now) {
    std::erase_if(tallies, [now](const auto& entry) { return entry.second.forgottenAt <= now; });

    const Limit& limit = count.limit;
    Tally& tally = tallies[KeyOf(count)];
    std::erase_if(tally.events, [&](Time event) { return event + limit.window <= now; });
    tally.events.push_back(now);
    if (tally.events.size() >= limit.events) tally.lockedUntil = now + limit.lockout;
    tally.forgottenAt = std::max(now + limit.window, tally.lockedUntil);
}

}  // namespace server
