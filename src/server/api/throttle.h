#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/records.h"

namespace server {

// How often one key (an address, an account, a mail address) may do something: reaching `events` within `window`
// seconds locks the key out for `lockout` seconds. A count may weigh more than one event, such as the bytes of a file.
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
// Asks for pictures that do not exist, for each address. A private picture is found only by its random id, and a
// refusal would tell what it refuses, so a locked out address gets no picture at all. An app asks for a missing one
// only where a puzzle that it lists has lost its picture, a few times an hour at most.
inline constexpr Limit MISSING_PICTURES{
    .name = "missing picture", .events = 150, .window = 10 * 60, .lockout = 10 * 60};
// Users made for new devices, for each address: a class's forty devices on their first day fit, a script's thousands
// do not.
inline constexpr Limit NEW_USERS{.name = "new user", .events = 100, .window = 60 * 60, .lockout = 60 * 60};
// Mails, for the account that they concern, the address that they go to and the address that asked for them.
inline constexpr Limit MAILS_FOR_ACCOUNT{.name = "mail account", .events = 20, .window = 60 * 60, .lockout = 60 * 60};
inline constexpr Limit MAILS_TO_RECIPIENT{.name = "mail to", .events = 5, .window = 60 * 60, .lockout = 60 * 60};
inline constexpr Limit MAILS_FROM_ADDRESS{.name = "mail from", .events = 30, .window = 60 * 60, .lockout = 60 * 60};

inline constexpr Time DAY = 24 * 60 * 60;

// Uploaded pictures, of puzzles and lobbies alike, each of up to a few MB on the disk, for each user and address. A
// player makes a puzzle of a photo now and then, and a host shows a few dozen pictures in a lobby.
inline constexpr Limit PICTURES_FROM_USER{.name = "pictures of", .events = 100, .window = DAY, .lockout = DAY};
inline constexpr Limit PICTURES_FROM_ADDRESS{.name = "pictures from", .events = 300, .window = DAY, .lockout = DAY};
// Feedback is written to the disk for the host to read: forms, and their bytes, for each address, user and in all.
// Real users send a few a day, each with a log of at most 1 MB.
inline constexpr Limit FEEDBACK_FROM_ADDRESS{.name = "feedback from", .events = 100, .window = DAY, .lockout = DAY};
inline constexpr Limit FEEDBACK_BYTES_FROM_ADDRESS{
    .name = "feedback bytes from", .events = 16 << 20, .window = DAY, .lockout = DAY};
inline constexpr Limit FEEDBACK_FROM_USER{.name = "feedback of", .events = 20, .window = DAY, .lockout = DAY};
inline constexpr Limit FEEDBACK_BYTES_FROM_USER{
    .name = "feedback bytes of", .events = 4 << 20, .window = DAY, .lockout = DAY};
inline constexpr Limit FEEDBACK_BYTES_IN_ALL{
    .name = "feedback bytes", .events = 256 << 20, .window = DAY, .lockout = DAY};

// Counts what keys do, and locks a key out for a while when it does too much.
class Throttle {
public:
    struct Count {
        const Limit& limit;
        std::string key;
        size_t weight = 1;
    };

    bool IsLockedOut(const Count& count, Time now);
    void Record(const Count& count, Time now);
    // Records the event for every key, unless one of them is locked out or the event would take it past its limit.
    // Checking and counting at once, so that requests made side by side gain nothing.
    bool Admit(std::initializer_list<Count> counts, Time now, const Limit** refusedBy = nullptr);

private:
    struct Event {
        Time at;
        size_t weight;
    };
    struct Tally {
        std::vector<Event> events;
        Time lockedUntil = 0;
        Time forgottenAt = 0;
    };

    bool IsLockedOutLocked(const Count& count, Time now) const;
    bool WouldGoPastLimitLocked(const Count& count, Time now) const;
    void RecordLocked(const Count& count, Time now);

    std::mutex mutex;
    std::map<std::string, Tally, std::less<>> tallies;
    Time sweptAt = 0;
};

}  // namespace server
