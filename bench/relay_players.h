#pragma once

#include <pthread.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Players who make the same move again and again, and count the moves that reach them. Each run of playersInGame
// players, in the order added, is one game. The thread that calls Flood or Pace sends every move; what comes back is
// read on threads of their own, each for a share of the players, so that the players are never what limits a run.
class RelayPlayers {
public:
    // Enough that neither relay ever waits for moves (with 512 the bare fan-out did, for 6 % of its turns), and far
    // too few to make anybody a slow reader.
    static constexpr int MOVES_IN_FLIGHT = 2048;

    // In a flood, at most movesInFlight moves have been sent and not yet reached every recipient.
    RelayPlayers(int playersInGame, int readingThreads, int movesInFlight = MOVES_IN_FLIGHT);
    ~RelayPlayers();

    // Takes over a connected socket. The move is the bytes to write.
    void Add(int socket, std::string move);

    // What a flood throws when the relay has ended a player's link, as it does to a reader that falls behind.
    struct CutOff : std::runtime_error {
        CutOff() : std::runtime_error("the relay cut a player off in the flood") {}
    };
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
