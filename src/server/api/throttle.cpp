#include "server/api/throttle.h"

namespace server {
namespace {

constexpr size_t MAX_WRONG_GUESSES = 10;
constexpr Time GUESS_WINDOW = 2 * 60;
constexpr Time LOCKOUT = 5 * 60;

}  // namespace

bool Throttle::IsLockedOut(const std::string& address, Time now) {
    const std::scoped_lock lock(mutex);
    const auto found = records.find(address);
    return found != records.end() && now < found->second.lockedUntil;
}

void Throttle::RecordWrongGuess(const std::string& address, Time now) {
    const std::scoped_lock lock(mutex);
    std::erase_if(records, [now](const auto& entry) { return entry.second.guesses.back() + LOCKOUT <= now; });

    Record& record = records[address];
    std::erase_if(record.guesses, [now](Time guess) { return guess + GUESS_WINDOW <= now; });
    record.guesses.push_back(now);
    if (record.guesses.size() >= MAX_WRONG_GUESSES) record.lockedUntil = now + LOCKOUT;
}

}  // namespace server
