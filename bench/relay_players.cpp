/*
 * Drives many connected players from a few reading threads, each with its own event loop and its
 * share of the players. Flood hands out bursts that the reading threads themselves send whenever
 * arrivals make room, while the calling thread waits. Pace sends from the calling thread on a
 * schedule and has the readers time each delivery. Both count deliveries in the shared atomic
 * outstanding, raised before a write and lowered as messages arrive, and both end in AwaitTheLast.
 * Players are to be added before a run, and one run must end before the next begins.
 */
#include "relay_players.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "wire/framing.h"

namespace {

using Clock = std::chrono::steady_clock;

// Written at once, or the players' own system calls would be all that is measured.
constexpr int MOVES_IN_BURST = 8;
constexpr std::chrono::seconds TIME_FOR_STRAGGLERS(10);

// Waits for room, since reading has made the socket non-blocking. False if the relay has ended the link.
bool WriteAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // A send may take only part of the bytes; the loop goes on with the rest.
            bytes.remove_prefix(sent);
        } else if (errno == EAGAIN) {
            pollfd room{.fd = socket, .events = POLLOUT};
            poll(&room, 1, -1);
        } else if (errno == EPIPE || errno == ECONNRESET) {
            return false;
        } else if (errno != EINTR) {
            throw std::runtime_error("a player cannot send");
        }
    }
    return true;
}

double SecondsOf(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

struct Player;

struct Reader {
    asio::io_context io{1};
    // Keeps run() from returning while the reader has no players yet.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::thread thread;
    std::vector<Player*> players;
    // Touched only on the reader's own thread, so it needs no lock.
    size_t nextSender = 0;
};

struct Player {
    Player(Reader& reader, int descriptor, std::string move)
        : reader(reader), socket(reader.io, asio::ip::tcp::v4(), descriptor), descriptor(descriptor) {
        for (int copy = 0; copy < MOVES_IN_BURST; ++copy) burst += move;
        // A view of the first copy in burst, taken once burst has stopped growing, since growth
        // could move its bytes. For the same reason a Player must stay where it was built.
        this->move = std::string_view(burst).substr(0, move.size());
    }

    Reader& reader;
    asio::ip::tcp::socket socket;
    const int descriptor;
    std::string burst;  // MOVES_IN_BURST moves
    std::string_view move;
    std::mutex mutex;  // for the two below, which the sender and the reader share
    std::deque<Clock::time_point> movesOnTheirWay;
    std::vector<double> microseconds;
    std::array<char, 64 << 10> input;
};

}  // namespace

struct RelayPlayers::Table {
    void Listen(Player& player) {
        player.socket.async_read_some(asio::buffer(player.input), [this, &player](std::error_code error, size_t size) {
            if (error) return NoteCutOff();
            // Counting end marks works however the stream is cut up: a message split over two
            // reads counts once, in the read that brings its end.
            const auto arrived =
                static_cast<int>(std::count(player.input.data(), player.input.data() + size, MESSAGE_END));
            // The times come first, because once outstanding falls to zero the waiting thread may
            // go on to collect them. The arrivals come before the sending, because they are what
            // makes room.
            NoteTimes(player, arrived);
            NoteArrivals(arrived);
            SendWhileThereIsRoom(player.reader);
            Listen(player);
        });
    }

    // In a flood, each reading thread sends for its own players too, whenever deliveries arrive: the sender's side
    // of loopback does much of the receiver's work, so a single sender would limit the run. A link that the relay has
    // ended takes no more, and its reader notes it.
    void SendWhileThereIsRoom(Reader& reader) {
        const int deliveries = MOVES_IN_BURST * (playersInGame - 1);
        // Room is tested first, so that a burst is taken from burstsLeft only when it can go out.
        // In a game of 8 a burst means 8 * 7 = 56 deliveries, and 2048 moves in flight allow
        // 14336. Failed takes push burstsLeft below zero, hence the tests for <= 0.
        while (outstanding + deliveries <= movesInFlight * (playersInGame - 1) && burstsLeft.fetch_sub(1) > 0) {
            const Player& player = *reader.players[reader.nextSender++ % reader.players.size()];
            // Counted before the write, since the first deliveries can arrive before WriteAll
            // returns.
            outstanding += deliveries;
            if (!WriteAll(player.descriptor, player.burst)) return;
        }
    }

    // Matches arrivals to sending times oldest first. A flood queues no times, so there the loop
    // ends at once.
    static void NoteTimes(Player& player, int arrived) {
        const auto now = Clock::now();
        const std::scoped_lock guard(player.mutex);
        for (; arrived > 0 && !player.movesOnTheirWay.empty(); --arrived) {
            player.microseconds.push_back(
                std::chrono::duration<double, std::micro>(now - player.movesOnTheirWay.front()).count());
            player.movesOnTheirWay.pop_front();
        }
    }

    void NoteArrivals(int arrived) {
        // fetch_sub gives the old count, so the subtraction yields the new one. While nobody
        // waits, awaited is the smallest int, and the reader goes on without touching the mutex.
        if (outstanding.fetch_sub(arrived) - arrived > awaited.load()) return;
        // Held so that the notice cannot fall between the waiter's check of its condition and its
        // sleep.
        const std::scoped_lock guard(mutex);
        arrivals.notify_one();
    }

    // A reader's link ends only when the relay cuts it off, which ends the flood: its moves can never all arrive.
    void NoteCutOff() {
        burstsLeft = 0;
        // Never reset: after one cut-off, every later flood on this table throws.
        ++cutOff;
        const std::scoped_lock guard(mutex);
        arrivals.notify_one();
    }

    // Until every burst has been sent and every delivery has arrived, or a player is cut off, or for
    // TIME_FOR_STRAGGLERS.
    void AwaitTheLast() {
        // Set before the condition is first checked, so that a last delivery arriving before the
        // wait is seen by that check, and a later one gives notice.
        awaited = 0;
        std::unique_lock guard(mutex);
        arrivals.wait_for(guard, TIME_FOR_STRAGGLERS,
                          [&] { return (burstsLeft <= 0 && outstanding <= 0) || cutOff > 0; });
        awaited = NOBODY_AWAITS;
    }

    static constexpr int NOBODY_AWAITS = std::numeric_limits<int>::min();

    const int playersInGame;
    const int movesInFlight;
    // Before the players, whose sockets belong to them.
    std::deque<Reader> readers;
    std::deque<Player> players;
    // Deliveries, not moves: one move in a game of 8 adds 7.
    std::atomic<int> outstanding = 0;
    std::atomic<int> burstsLeft = 0;
    std::atomic<int> awaited = NOBODY_AWAITS;
    std::atomic<int> cutOff = 0;
    std::mutex mutex;
    std::condition_variable arrivals;
};

RelayPlayers::RelayPlayers(int playersInGame, int readingThreads, int movesInFlight)
    : table(new Table{playersInGame, movesInFlight}) {
    for (int count = 0; count < readingThreads; ++count) {
        Reader& reader = table->readers.emplace_back();
        reader.thread = std::thread([&reader] { reader.io.run(); });
    }
}

RelayPlayers::~RelayPlayers() {
    for (Reader& reader : table->readers) {
        // stop() ends run() in spite of the work guard. The join must come before the table goes,
        // since handlers still use its players.
        reader.io.stop();
        reader.thread.join();
    }
}

void RelayPlayers::Add(int socket, std::string move) {
    // Deals the players out in turn: with 4 readers, the fifth joins the first reader again.
    Reader& reader = table->readers[table->players.size() % table->readers.size()];
    Player& player = table->players.emplace_back(reader, socket, std::move(move));
    reader.players.push_back(&player);
    // Posted, so that the socket is used for reading only on its reader's thread.
    asio::post(reader.io, [this, &player] { table->Listen(player); });
}

double RelayPlayers::Flood(int moves) {
    const auto start = Clock::now();
    // Rounds down to whole bursts: 20 moves become 2 bursts, or 16 moves, and the rate counts only
    // those.
    const int bursts = moves / MOVES_IN_BURST;
    table->burstsLeft = bursts;
    for (Reader& reader : table->readers)
        asio::post(reader.io, [this, &reader] { table->SendWhileThereIsRoom(reader); });
    table->AwaitTheLast();
    // Asked first, because a cut-off also leaves deliveries outstanding and would pass for lost
    // moves.
    if (table->cutOff > 0) throw CutOff();
    if (table->outstanding > 0) throw std::runtime_error("moves were lost in the flood");
    const int deliveries = bursts * MOVES_IN_BURST * (table->playersInGame - 1);
    return deliveries / std::chrono::duration<double>(Clock::now() - start).count();
}

RelayPlayers::PacedRun RelayPlayers::Pace(int moves, int movesPerSecond) {
    auto& players = table->players;
    const auto start = Clock::now();
    for (int move = 0; move < moves; ++move) {
        // Each move is due at a time reckoned from the start, so a late one does not delay the
        // rest: at 1000 a second, move 3 is due after 3000 microseconds.
        std::this_thread::sleep_until(start + std::chrono::microseconds(std::chrono::seconds(move)) / movesPerSecond);
        const size_t sender = move % players.size();
        // In games of 8, sender 10 belongs to the game that starts at 8, and its move is awaited
        // by players 8 to 15 except itself.
        const size_t first = sender - sender % table->playersInGame;
        for (size_t recipient = first; recipient < first + table->playersInGame; ++recipient) {
            if (recipient == sender) continue;
            const std::scoped_lock guard(players[recipient].mutex);
            // Queued and counted before the write, or a quick delivery could be read with no
            // sending time to match.
            players[recipient].movesOnTheirWay.push_back(Clock::now());
            ++table->outstanding;
        }
        if (!WriteAll(players[sender].descriptor, players[sender].move))
            throw std::runtime_error("a player was cut off");
    }
    table->AwaitTheLast();
    // What is still outstanding after the wait counts as lost, and the exchange leaves zero for
    // the next run.
    PacedRun run{.lost = static_cast<size_t>(table->outstanding.exchange(0))};
    for (Player& player : players) {
        const std::scoped_lock guard(player.mutex);
        run.microseconds.insert(run.microseconds.end(), player.microseconds.begin(), player.microseconds.end());
        player.microseconds.clear();
    }
    return run;
}

std::vector<pthread_t> RelayPlayers::ReadingThreads() const {
    std::vector<pthread_t> threads;
    for (Reader& reader : table->readers) threads.push_back(reader.thread.native_handle());
    return threads;
}

std::vector<double> RelayPlayers::ProcessorSeconds() const {
    // The first entry is the thread that calls, so both readings of a difference must come from
    // the same thread.
    std::vector<double> seconds{SecondsOf(CLOCK_THREAD_CPUTIME_ID)};
    for (const pthread_t thread : ReadingThreads()) {
        clockid_t clock{};
        pthread_getcpuclockid(thread, &clock);
        seconds.push_back(SecondsOf(clock));
    }
    return seconds;
}
