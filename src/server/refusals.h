// What the server refuses to whom, for the host to see: a full share, a head too large, a stalled body, a throttle.
//
// Each kind of refusal is logged with the client's address at most once a minute for each address, with how many
// were refused since the last line, so that a host can act on an attack (with a ban list, say) and a flood of refusals
// cannot flood the log.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace server {

class RefusalLog {
public:
    using Clock = std::chrono::steady_clock;

    // Writes the line when this address was not told of for this kind within the last minute.
    void Refused(std::string_view kind, std::string_view address, Clock::time_point now = Clock::now());

    // The one that the server's parts write to.
    static RefusalLog& Shared();

    static constexpr std::chrono::seconds QUIET{60};
    // Past this many addresses in a minute, one line a minute says how many more were refused.
    static constexpr size_t MOST_ADDRESSES = 4096;

private:
    struct Told {
        Clock::time_point at;
        size_t since = 0;
    };

    void ForgetOld(Clock::time_point now);

    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Told, std::less<>> told;
    Told overflow{};
};

// Logs through the shared log.
inline void LogRefusal(std::string_view kind, std::string_view address) { RefusalLog::Shared().Refused(kind, address); }

}  // namespace server
