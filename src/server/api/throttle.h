#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/records.h"

namespace server {

// Locks an address out for a while when it keeps guessing passwords or join codes.
class Throttle {
public:
    bool IsLockedOut(const std::string& address, Time now);
    void RecordWrongGuess(const std::string& address, Time now);

private:
    struct Record {
        std::vector<Time> guesses;
        Time lockedUntil = 0;
    };

    std::mutex mutex;
    std::map<std::string, Record> records;
};

}  // namespace server
