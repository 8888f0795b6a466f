// What the game server costs beyond moving bytes, and how it bears a crowd.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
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
// Threads that read what reaches the players, besides the one that sends: enough that none of them is ever busy
// all the time, so that what a turn measures is the relay.
constexpr int READING_THREADS = 4;
// Floods of a game of players who keep up, with this many moves on their way: the relay is to cut none of them off.
constexpr int WIDE_WINDOWS[] = {4096, 8192};
constexpr int RUNS_AT_EACH_WINDOW = 4;
constexpr int WIDE_WINDOW_FLOOD_MOVES = 256 << 10;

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

// The server holds only so many links of one address, so each game's players come from one of their own, as players at
// different homes do.
std::vector<Seat> SeatGame(const ServerProcess& server, RelayPlayers& seated, int game = 0) {
    const std::string from = "127.0." + std::to_string(1 + game / 250) + '.' + std::to_string(1 + game % 250);
    std::deque<RawPlayer> players;
    while (players.size() < PLAYERS_IN_GAME) players.emplace_back(server, "", from);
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

// Each seat's twin, linked to the bare fan-out, which takes its first command for the message to pass on.
void SeatBare(const RelayFanOut& fanOut, const std::vector<Seat>& seats, RelayPlayers& bare) {
    for (const Seat& seat : seats) {
        RawSocket socket(fanOut.Port());
        socket.Write(MoveEvent(seat.userID, seat.instanceID) + COMMAND_END);
        bare.Add(socket.Release(), MoveCommand(seat.userID, seat.instanceID));
    }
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

// Puts the relaying process and each of the players' threads on a processor of its own, other ones in each turn. The
// machine is shared, and a process that the system left on a busy processor would be slow for a whole run: so both
// sides of a turn get the same processors, and the turns spread over all of them.
class Processors {
public:
    Processors() {
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
        }
    }
    ~Processors() { sched_setaffinity(0, sizeof allowed, &allowed); }

    void Assign(int turn, pid_t process, const RelayPlayers& players) const {
        const std::vector<pthread_t> readers = players.ReadingThreads();
        const size_t needed = readers.size() + 2;
        if (cpus.size() < needed) return;
        const size_t first = turn * needed;
        std::vector<cpu_set_t> ones(needed);
        for (size_t index = 0; index < needed; ++index) {
            CPU_ZERO(&ones[index]);
            CPU_SET(cpus[(first + index) % cpus.size()], &ones[index]);
        }
        sched_setaffinity(process, sizeof(cpu_set_t), &ones[0]);
        sched_setaffinity(0, sizeof(cpu_set_t), &ones[1]);
        for (size_t reader = 0; reader < readers.size(); ++reader) {
            pthread_setaffinity_np(readers[reader], sizeof(cpu_set_t), &ones[reader + 2]);
        }
    }

private:
    cpu_set_t allowed;
    std::vector<int> cpus;
};

// The share of a core that each side's threads used during a turn: the relaying process, the players' threads
// together, and the busiest of those.
struct Load {
    double relay = 0;
    double players = 0;
    double busiestPlayer = 0;
};

double ProcessSeconds(pid_t process) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0) return 0;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

template <typename Measure>
double MeasureWithLoad(Side side, Measure measure, Load& load) {
    const auto start = std::chrono::steady_clock::now();
    const double relayStart = ProcessSeconds(side.process);
    const std::vector<double> playersStart = side.players.ProcessorSeconds();
    const double figure = measure(side.players);
    const std::vector<double> playersEnd = side.players.ProcessorSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    load.relay = (ProcessSeconds(side.process) - relayStart) / wall;
    load.players = load.busiestPlayer = 0;
    for (size_t thread = 0; thread < playersEnd.size(); ++thread) {
        const double share = (playersEnd[thread] - playersStart[thread]) / wall;
        load.players += share;
        load.busiestPlayer = std::max(load.busiestPlayer, share);
    }

    return figure;
}

// Each side's figure, the ratio, and for each side the median load of its turns.
template <typename Measure>
JsonObject Compare(const std::string& figure, const std::string& unit, Side real, Side bare, Measure measure) {
    const Processors processors;
    std::vector<double> ofReal, ofBare, ratios;
    std::map<std::string, std::vector<double>> loads;
    for (int turn = 0; turn < TURNS; ++turn) {
        const auto take = [&](Side side, std::vector<double>& figures, const std::string& prefix) {
            processors.Assign(turn, side.process, side.players);
            Load load;
            figures.push_back(MeasureWithLoad(side, measure, load));
            loads[prefix + "relay_cores"].push_back(load.relay);
            loads[prefix + "players_cores"].push_back(load.players);
            loads[prefix + "busiest_player_thread_cores"].push_back(load.busiestPlayer);
        };
        // Each goes first in every other turn, so that neither gains from the order.
        if (turn % 2 == 0) take(real, ofReal, figure + "_");
        take(bare, ofBare, figure + "_bare_");
        if (turn % 2 == 1) take(real, ofReal, figure + "_");
        ratios.push_back(ofReal.back() / ofBare.back());
    }
    JsonObject figures{{unit, Median(ofReal)}, {"bare_" + unit, Median(ofBare)}, {figure + "_ratio", Median(ratios)}};
    for (const auto& [name, values] : loads) figures.Add(name, Median(values));
    return figures;
}

JsonObject MeasureOneGame() {
    const RelayFanOut fanOut(PLAYERS_IN_GAME, PLAYERS_IN_GAME);
    const ServerProcess server({.pictures = 1, .arguments = {"--relay-rate", "0"}});
    RelayPlayers real(PLAYERS_IN_GAME, READING_THREADS);
    // The bare players send the very commands of the real ones, and receive the very messages.
    RelayPlayers bare(PLAYERS_IN_GAME, READING_THREADS);
    SeatBare(fanOut, SeatGame(server, real), bare);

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

// How many runs of a flood cut a player off, for each window.
JsonObject MeasureWideWindows() {
    JsonObject figures{{"runs_at_each_window", RUNS_AT_EACH_WINDOW}};
    for (const int window : WIDE_WINDOWS) {
        int cut = 0;
        for (int run = 0; run < RUNS_AT_EACH_WINDOW; ++run) {
            const ServerProcess server({.pictures = 1, .arguments = {"--relay-rate", "0"}});
            RelayPlayers players(PLAYERS_IN_GAME, READING_THREADS, window);
            SeatGame(server, players);
            try {
                players.Flood(WIDE_WINDOW_FLOOD_MOVES);
            } catch (const RelayPlayers::CutOff&) {
                ++cut;
            }
        }
        figures.Add("runs_cut_at_" + std::to_string(window) + "_in_flight", cut);
    }
    return figures;
}

JsonObject MeasureCrowd() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    constexpr int LINKS = CROWD_GAMES * PLAYERS_IN_GAME;
    const RelayFanOut fanOut(LINKS, PLAYERS_IN_GAME);
    const ServerProcess server({.pictures = 1});
    RelayPlayers crowd(PLAYERS_IN_GAME, READING_THREADS);
    RelayPlayers bare(PLAYERS_IN_GAME, READING_THREADS);
    for (int game = 0; game < CROWD_GAMES; ++game) SeatBare(fanOut, SeatGame(server, crowd, game), bare);
    const auto run = crowd.Pace(LINKS * CROWD_SECONDS, LINKS);
    const double paced = MebibytesOf(server.ProcessID(), "VmRSS");
    crowd.Flood(CROWD_FLOOD_MOVES);
    // The server lets go of a burst's room a second after it.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    JsonObject figures{
        {"links", LINKS},          {"delivered", run.microseconds.size()},
        {"lost", run.lost},        {"crowd_latency_us", Median(run.microseconds)},
        {"server_rss_mib", paced}, {"server_rss_after_flood_mib", MebibytesOf(server.ProcessID(), "VmRSS")}};

    // Each game has few of the moves in flight, so each read and each write carries few of them.
    const auto throughput = [](RelayPlayers& players) { return players.Flood(FLOOD_MOVES_PER_TURN); };
    return figures.Append(Compare("crowd_throughput", "crowd_deliveries_per_second",
                                  {crowd, static_cast<pid_t>(server.ProcessID())}, {bare, fanOut.ProcessID()},
                                  throughput));
}

const BenchScene SCENE("relay", [] { return MeasureOneGame().Append(MeasureWideWindows()).Append(MeasureCrowd()); });

}  // namespace
