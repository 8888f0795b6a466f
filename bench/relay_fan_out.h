#pragma once

#include <sys/types.h>

// The floor for the relay: it passes every command on to all other connections of its room as a message, without
// looking into it. What it passes on for a connection's commands is the first command that came on it, so that its
// players can send the relay's very commands and receive the relay's very messages. Like the server, it is a process of
// its own, and gathers what one turn of its loop sends into one write.
class RelayFanOut {
public:
    // It begins once that many have connected. Each run of peersInRoom of them, in the order they connect, is a room.
    RelayFanOut(int peerCount, int peersInRoom);
    ~RelayFanOut();

    int Port() const { return port; }
    pid_t ProcessID() const { return process; }

private:
    int port;
    pid_t process;
};
