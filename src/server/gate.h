#pragma once

#include <algorithm>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>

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

// A gate whose places are shared out among holders (such as addresses): none holds two at once, and a place that
// comes free goes to the holder whose last turn is longest past, among those with the same, to whoever came first. So
// one who sends many costly requests waits for their own, and others pass them.
class FairGate {
public:
    explicit FairGate(int places) : freePlaces(places) {}

    // Holds a place while it lives.
    class Place {
    public:
        Place(FairGate& gate, std::string holder) : gate(gate), holder(std::move(holder)) { gate.Enter(this->holder); }
        Place(const Place&) = delete;
        ~Place() { gate.Leave(holder); }

    private:
        FairGate& gate;
        const std::string holder;
    };

private:
    void Enter(const std::string& holder) {
        std::unique_lock guard(mutex);
        const auto ticket = waiting.insert(waiting.end(), holder);
        changed.wait(guard, [&] { return freePlaces > 0 && NextToEnter() == ticket; });
        waiting.erase(ticket);
        inside.insert(holder);
        lastTurn[holder] = ++turns;
        --freePlaces;
        // Whoever is next may find a place too.
        changed.notify_all();
    }

    void Leave(const std::string& holder) {
        const std::scoped_lock guard(mutex);
        inside.erase(holder);
        // One who comes back later is as new, so that only those who wait are remembered.
        if (std::ranges::find(waiting, holder) == waiting.end()) lastTurn.erase(holder);
        ++freePlaces;
        changed.notify_all();
    }

    std::list<std::string>::iterator NextToEnter() {
        auto next = waiting.end();
        uint64_t nextTurn = 0;
        for (auto waiter = waiting.begin(); waiter != waiting.end(); ++waiter) {
            if (inside.contains(*waiter)) continue;
            const auto last = lastTurn.find(*waiter);
            const uint64_t turn = last == lastTurn.end() ? 0 : last->second;
            if (next == waiting.end() || turn < nextTurn) std::tie(next, nextTurn) = std::pair(waiter, turn);
        }
        return next;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int freePlaces;
    std::list<std::string> waiting;  // in the order they came
    std::set<std::string, std::less<>> inside;
    std::map<std::string, uint64_t, std::less<>> lastTurn;
    uint64_t turns = 0;
};

}  // namespace server
