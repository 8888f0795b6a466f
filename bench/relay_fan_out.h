#pragma once

#include <memory>

// The floor for the relay: on a thread of its own, it passes every command on to all other connections as a message,
// without looking into it. Like the server, it gathers what one turn of its loop sends into one write.
class RelayFanOut {
public:
    RelayFanOut();
    ~RelayFanOut();

    int Port() const;
    void AwaitPeers(size_t count) const;

private:
    struct Loop;
    std::unique_ptr<Loop> loop;
};
