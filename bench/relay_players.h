#pragma once

#include <pthread.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Players who make the same move again and again, and count the moves that reach them. Each run of playersInGame
// players, in the order added, is one game. The thread that calls Flood or Pace sends every move; what comes back is
// read on threads of their own, each for a share of the players, so that the players are never what limits a run.
class RelayPlayers {
public:
    RelayPlayers(int playersInGame, int readingThreads);
    ~RelayPlayers();

    // Takes over a connected socket. The move is the bytes to write.
    void Add(int socket, std::string move);

    // Makes that many moves as fast as they are delivered, and returns the deliveries a second.
    double Flood(int moves);

    struct PacedRun {
        std::vector<double> microseconds;  // from sender to recipient, for each delivery
        size_t lost = 0;
    };
    // The players move in turn, at a steady pace.
    PacedRun Pace(int moves, int movesPerSecond);

    std::vector<pthread_t> ReadingThreads() const;
    // The processor time so far of the calling thread, which sends, and of each reading thread, in seconds.
    std::vector<double> ProcessorSeconds() const;

private:
    struct Table;
    std::unique_ptr<Table> table;
};
