#pragma once

#include <condition_variable>
#include <mutex>

namespace server {

// Lets a few threads through at a time, so that many costly requests at once cannot exhaust the memory.
// Held with a std::scoped_lock.
class Gate {
public:
    explicit Gate(int places) : freePlaces(places) {}

    void lock() {
        std::unique_lock guard(mutex);
        freed.wait(guard, [this] { return freePlaces > 0; });
        --freePlaces;
    }

    void unlock() {
        const std::scoped_lock guard(mutex);
        ++freePlaces;
        freed.notify_one();
    }

private:
    std::mutex mutex;
    std::condition_variable freed;
    int freePlaces;
};

}  // namespace server
