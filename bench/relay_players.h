#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Players who make the same move again and again, and count the moves that reach them. Each run of playersInGame
// players, in the order added, is one game.
class RelayPlayers {
public:
    explicit RelayPlayers(int playersInGame);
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

private:
    struct Table;
    std::unique_ptr<Table> table;
};
