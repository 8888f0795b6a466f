#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/records.h"

namespace server {

// How often one key (an address, an account, a mail address) may do something: reaching `events` within `window`
// seconds locks the key out for `lockout` seconds.
struct Limit {
    const char* name;  // keeps the keys of different limits apart
    size_t events;
    Time window;
    Time lockout;
};

// Wrong passwords and join codes, for each address.
inline constexpr Limit WRONG_GUESSES{.name = "guess", .events = 10, .window = 2 * 60, .lockout = 5 * 60};
// Requests that hash a password, for each address.
inline constexpr Limit PASSWORD_HASHES{.name = "hash", .events = 20, .window = 60, .lockout = 60};
// Users made for new devices, for each address: a class's forty devices on their first day fit, a script's thousands
// do not.
inline constexpr Limit NEW_USERS{.name = "new user", .events = 100, .window = 60 * 60, .lockout = 60 * 60};
// Mails, for the account that they concern, the address that they go to and the address that asked for them.
inline constexpr Limit MAILS_FOR_ACCOUNT{.name = "mail account", .events = 20, .window = 60 * 60, .lockout = 60 * 60};
inline constexpr Limit MAILS_TO_RECIPIENT{.name = "mail to", .events = 5, .window = 60 * 60, .lockout = 60 * 60};
inline constexpr Limit MAILS_FROM_ADDRESS{.name = "mail from", .events = 30, .window = 60 * 60, .lockout = 60 * 60};

// Counts what keys do, and locks a key out for a while when it does too much.
class Throttle {
public:
    struct Count {
        const Limit& limit;
        std::string key;
    };

    bool IsLockedOut(const Count& count, Time now);
    void Record(const Count& count, Time now);
    // Records the event for every key, unless one of them is locked out. Checking and counting at once, so that
    // requests made side by side gain nothing.
    bool Admit(std::initializer_list<Count> counts, Time now);

private:
    struct Tally {
        std::vector<Time> events;
        Time lockedUntil = 0;
        Time forgottenAt = 0;
    };

    bool IsLockedOutLocked(const Count& count, Time now) const;
    void RecordLocked(const Count& count, Time now);

    std::mutex mutex;
    std::map<std::string, Tally, std::less<>> tallies;
};

}  // namespace server
