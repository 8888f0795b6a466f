/*
 * Counts weighted events per key over a sliding window and locks a key out once the weight reaches
 * its limit. The public methods take the mutex once and then call the ones ending in Locked, which
 * expect it held, as it is not recursive. Callers pass in the time, in seconds.
 */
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

bool Throttle::Admit(std::initializer_list<Count> counts, Time now, const Limit** refusedBy) {
    const std::scoped_lock lock(mutex);
    for (const Count& count : counts) {
        if (!IsLockedOutLocked(count, now) && !WouldGoPastLimitLocked(count, now)) continue;
        if (refusedBy) *refusedBy = &count.limit;
        return false;
    }
    // Nothing is recorded until all counts have passed, so a refusal over one key costs the others
    // nothing.
    for (const Count& count : counts) RecordLocked(count, now);
    return true;
}

bool Throttle::IsLockedOutLocked(const Count& count, Time now) const {
    const auto found = tallies.find(KeyOf(count));
    return found != tallies.end() && now < found->second.lockedUntil;
}

bool Throttle::WouldGoPastLimitLocked(const Count& count, Time now) const {
    const auto found = tallies.find(KeyOf(count));
    size_t weight = count.weight;
    if (found == tallies.end()) return weight > count.limit.events;
    for (const Event& event : found->second.events) {
        if (event.at + count.limit.window > now) weight += event.weight;
    }
    // With a limit of 5, a fifth event is admitted here, and recording it starts the lockout.
    return weight > count.limit.events;
}

void Throttle::RecordLocked(const Count& count, Time now) {
    // Once a second at most, since every ask for a missing picture is counted and the tallies may be many.
    if (now != sweptAt) std::erase_if(tallies, [now](const auto& entry) { return entry.second.forgottenAt <= now; });
    sweptAt = now;

    const Limit& limit = count.limit;
    Tally& tally = tallies[KeyOf(count)];
    std::erase_if(tally.events, [&](const Event& event) { return event.at + limit.window <= now; });
    tally.events.push_back({now, count.weight});
    size_t weight = 0;
    for (const Event& event : tally.events) weight += event.weight;
    if (weight >= limit.events) tally.lockedUntil = now + limit.lockout;
    // The later of the two, so that the sweep drops no tally still needed: 10 guesses within 120
    // seconds lock for 300, so that tally stays for 300.
    tally.forgottenAt = std::max(now + limit.window, tally.lockedUntil);
}

}  // namespace server
