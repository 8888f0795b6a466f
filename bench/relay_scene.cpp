// What the game server costs beyond moving bytes, and how it bears a crowd.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <thread>

#include "process_memory.h"
#include "relay_fan_out.h"
#include "relay_players.h"
#include "scene.h"
#include "support/raw_player.h"
#include "wire/framing.h"

namespace {

constexpr int PLAYERS_IN_GAME = 8;
constexpr int CROWD_GAMES = 125;
constexpr int CROWD_SECONDS = 10;
constexpr int CROWD_FLOOD_MOVES = 200'000;
constexpr int MOVES_PER_SECOND = 1000;
// The two sides take turns, so that whatever else the machine does hits both alike. Many short turns give the median
// more to stand on, and put each pair of processors to use several times.
constexpr int TURNS = 61;
constexpr int PACED_MOVES_PER_TURN = 100;
constexpr int FLOOD_MOVES_PER_TURN = 32 << 10;

std::string MoveEvent(int userID, int instanceID) {
    JsonObject move{{"command", "move"}, {"sender_user_id", userID}, {"puzzle_instance_id", instanceID}};
    move.Add("object", "23R-1");
    for (const char* key : {"x", "y", "z", "rot", "drop_dx", "drop_dy", "drop_dz"}) {
        move.Add(key, JsonValue::Raw("0.4382716"));
    }
    for (const char* key :
         {"is_piece", "connected", "inPlace", "connUp", "connRight", "connDown", "connLeft", "move_selected"}) {
        move.Add(key, 1);
    }
    return move.Text(Closing::TrailingComma);
}

std::string MoveCommand(int userID, int instanceID) {
    const JsonObject envelope{{"command", "send_to_game"},
                              {"recipient_game_id", instanceID},
                              {"exclude_user_id", userID},
                              {"must_be_member", 1},
                              {"event", MoveEvent(userID, instanceID)}};
    return envelope.Text(Closing::TrailingComma) + COMMAND_END;
}

struct Seat {
    int userID;
    int instanceID;
};

std::vector<Seat> SeatGame(const ServerProcess& server, RelayPlayers& seated) {
    std::deque<RawPlayer> players;
    while (players.size() < PLAYERS_IN_GAME) players.emplace_back(server);
    const Json instance = players[0].StartPuzzle();
    for (RawPlayer& player : players) {
        player.Get("join_by_code", {{"join_code", instance["join_code"].Utf8()}});
        player.Link();
        player.JoinGame(instance["id"].Int());
    }
    std::vector<Seat> seats;
    for (RawPlayer& player : players) {
        player.Drain();
        seats.push_back({player.id, instance["id"].Int()});
        seated.Add(player.link->Release(), MoveCommand(player.id, instance["id"].Int()));
    }
    return seats;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

// One side of a comparison: its players, and the process that relays their moves.
struct Side {
    RelayPlayers& players;
    pid_t process;
};

// Puts the relaying process and the players each on a processor of their own, another pair in each turn. The machine
// is shared, and a process that the system left on a busy processor would be slow for a whole run: so both sides of
// a turn get the same pair, and the turns spread over all of them.
class Processors {
public:
    Processors() {
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
        }
    }
    ~Processors() { sched_setaffinity(0, sizeof allowed, &allowed); }

    void Assign(int turn, pid_t process) const {
        if (cpus.size() < 2) return;
        PutOn(process, cpus[2 * turn % cpus.size()]);
        PutOn(0, cpus[(2 * turn + 1) % cpus.size()]);
    }

private:
    static void PutOn(pid_t process, int cpu) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(process, sizeof one, &one);
    }

    cpu_set_t allowed;
    std::vector<int> cpus;
};

template <typename Measure>
JsonObject Compare(const std::string& figure, const std::string& unit, Side real, Side bare, Measure measure) {
    const Processors processors;
    std::vector<double> ofReal, ofBare, ratios;
    for (int turn = 0; turn < TURNS; ++turn) {
        const auto take = [&](Side side, std::vector<double>& figures) {
            processors.Assign(turn, side.process);
            figures.push_back(measure(side.players));
        };
        // Each goes first in every other turn, so that neither gains from the order.
        if (turn % 2 == 0) take(real, ofReal);
        take(bare, ofBare);
        if (turn % 2 == 1) take(real, ofReal);
        ratios.push_back(ofReal.back() / ofBare.back());
    }
    return {{unit, Median(ofReal)}, {"bare_" + unit, Median(ofBare)}, {figure + "_ratio", Median(ratios)}};
}

JsonObject MeasureOneGame() {
    const RelayFanOut fanOut(PLAYERS_IN_GAME);
    const ServerProcess server({.pictures = 1, .arguments = {"--relay-rate", "0"}});
    RelayPlayers real(PLAYERS_IN_GAME);
    // The bare players send the very commands of the real ones, and receive the very messages.
    RelayPlayers bare(PLAYERS_IN_GAME);
    for (const Seat& seat : SeatGame(server, real)) {
        RawSocket socket(fanOut.Port());
        socket.Write(MoveEvent(seat.userID, seat.instanceID) + COMMAND_END);
        bare.Add(socket.Release(), MoveCommand(seat.userID, seat.instanceID));
    }

    const auto throughput = [](RelayPlayers& players) { return players.Flood(FLOOD_MOVES_PER_TURN); };
    const auto latency = [](RelayPlayers& players) {
        return Median(players.Pace(PACED_MOVES_PER_TURN, MOVES_PER_SECOND).microseconds);
    };
    // The server's game link runs on its main thread, whose id is the process's.
    const Side realSide{real, static_cast<pid_t>(server.ProcessID())};
    const Side bareSide{bare, fanOut.ProcessID()};
    return Compare("throughput", "deliveries_per_second", realSide, bareSide, throughput)
        .Append(Compare("latency", "latency_us", realSide, bareSide, latency));
}

JsonObject MeasureCrowd() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const ServerProcess server({.pictures = 1});
    RelayPlayers crowd(PLAYERS_IN_GAME);
    for (int game = 0; game < CROWD_GAMES; ++game) SeatGame(server, crowd);
    constexpr int LINKS = CROWD_GAMES * PLAYERS_IN_GAME;
    const auto run = crowd.Pace(LINKS * CROWD_SECONDS, LINKS);
    const double paced = MebibytesOf(server.ProcessID(), "VmRSS");
    crowd.Flood(CROWD_FLOOD_MOVES);
    // The server lets go of a burst's room a second after it.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return {{"links", LINKS},          {"delivered", run.microseconds.size()},
            {"lost", run.lost},        {"crowd_latency_us", Median(run.microseconds)},
            {"server_rss_mib", paced}, {"server_rss_after_flood_mib", MebibytesOf(server.ProcessID(), "VmRSS")}};
}

const BenchScene SCENE("relay", [] { return MeasureOneGame().Append(MeasureCrowd()); });

}  // namespace
