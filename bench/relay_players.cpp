#include "relay_players.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <deque>

#include "wire/framing.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enough to keep the other side busy, and far too few to make anybody a slow reader.
constexpr size_t MOVES_IN_FLIGHT = 512;
// Written at once, or the players' own system calls would be all that is measured.
constexpr size_t MOVES_IN_BURST = 8;
constexpr std::chrono::seconds TIME_FOR_STRAGGLERS(10);

struct Player {
    asio::ip::tcp::socket socket;
    std::string move;
    std::deque<Clock::time_point> movesOnTheirWay;
    std::array<char, 64 << 10> input;
};

}  // namespace

struct RelayPlayers::Table {
    void Listen(Player& player) {
        player.socket.async_read_some(asio::buffer(player.input), [this, &player](std::error_code error, size_t size) {
            if (error) return;
            const std::string_view bytes(player.input.data(), size);
            for (size_t at = 0; (at = bytes.find(MESSAGE_END, at)) != bytes.npos; ++at) NoteArrival(player);
            Listen(player);
        });
    }

    void NoteArrival(Player& player) {
        --outstanding;
        if (player.movesOnTheirWay.empty()) return;
        const auto travelled = Clock::now() - player.movesOnTheirWay.front();
        microseconds.push_back(std::chrono::duration<double, std::micro>(travelled).count());
        player.movesOnTheirWay.pop_front();
    }

    void AwaitStragglers() {
        const auto end = Clock::now() + TIME_FOR_STRAGGLERS;
        while (outstanding > 0 && io.run_one_until(end)) continue;
    }

    const size_t playersInGame;
    asio::io_context io{1};
    std::deque<Player> players;
    size_t outstanding = 0;
    std::vector<double> microseconds;
};

RelayPlayers::RelayPlayers(int playersInGame) : table(new Table{static_cast<size_t>(playersInGame)}) {}

RelayPlayers::~RelayPlayers() = default;

void RelayPlayers::Add(int socket, std::string move) {
    table->players.push_back({{table->io, asio::ip::tcp::v4(), socket}, std::move(move)});
    table->Listen(table->players.back());
}

double RelayPlayers::Flood(int moves) {
    const size_t recipients = table->playersInGame - 1;
    const auto start = Clock::now();
    const size_t bursts = moves / MOVES_IN_BURST;
    for (size_t burst = 0; burst < bursts; ++burst) {
        Player& player = table->players[burst % table->players.size()];
        asio::write(player.socket, std::vector(MOVES_IN_BURST, asio::buffer(player.move)));
        table->outstanding += MOVES_IN_BURST * recipients;
        while (table->outstanding > MOVES_IN_FLIGHT * recipients && table->io.run_one_for(TIME_FOR_STRAGGLERS))
            continue;
    }
    table->AwaitStragglers();
    if (table->outstanding > 0) throw std::runtime_error("moves were lost in the flood");
    return bursts * MOVES_IN_BURST * recipients / std::chrono::duration<double>(Clock::now() - start).count();
}

RelayPlayers::PacedRun RelayPlayers::Pace(int moves, int movesPerSecond) {
    auto& players = table->players;
    const auto start = Clock::now();
    for (int move = 0; move < moves; ++move) {
        table->io.run_until(start + std::chrono::microseconds(std::chrono::seconds(move)) / movesPerSecond);
        const size_t sender = move % players.size();
        const size_t first = sender - sender % table->playersInGame;
        for (size_t recipient = first; recipient < first + table->playersInGame; ++recipient) {
            if (recipient == sender) continue;
            players[recipient].movesOnTheirWay.push_back(Clock::now());
            ++table->outstanding;
        }
        asio::write(players[sender].socket, asio::buffer(players[sender].move));
    }
    table->AwaitStragglers();
    return {std::exchange(table->microseconds, {}), std::exchange(table->outstanding, 0)};
}
