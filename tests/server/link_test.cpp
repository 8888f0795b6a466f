// A link's clocks, with limits short enough to watch, and the bounds of the server's links.
#include "server/relay/link.h"
#include "server/relay/game_server.h"

#include <sys/socket.h>

#include <asio/io_context.hpp>
#include <atomic>
#include <deque>
#include <thread>

#include "party.h"
#include "wire/framing.h"

namespace {

using namespace std::chrono_literals;

class Links : public testing::Test {
protected:
    std::shared_ptr<server::Link> Start(const server::LinkLimits& limits) {
        auto link = std::make_shared<server::Link>(acceptor.accept(), limits);
        link->Start([this](std::string_view command) { commands.emplace_back(command); }, [this] { closed = true; });
        return link;
    }

    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
    RawSocket app{acceptor.local_endpoint().port()};
    std::vector<std::string> commands;
    bool closed = false;
};

TEST_F(Links, OneThatIsNotAdmittedInTimeIsClosed) {
    Start({.timeToConnect = 1ms});
    io.run_for(60s);
    EXPECT_TRUE(closed);
}

TEST_F(Links, OneThatFallsSilentIsClosed) {
    Start({.timeToConnect = 1h, .silence = 1ms})->Admit();
    io.run_for(60s);
    EXPECT_TRUE(closed);
}

// Like the app, the watcher says nothing while it hears from the server, here from a move every tenth of a second.
TEST_F(Links, OneWhoOnlyWatchesStaysWhileOneWhoStopsReadingIsClosed) {
    constexpr auto SILENCE = 1s;
    const auto link = Start({.queuedBytes = 1 << 30, .timeToConnect = 1h, .silence = SILENCE});
    link->Admit();
    std::thread watcher([this] {
        while (const auto message = app.ReadUntil(MESSAGE_TRAILER)) {
            if (message == "last") return;
        }
    });
    asio::steady_timer ticks(io);
    const auto watchUntil = std::chrono::steady_clock::now() + 4 * SILENCE;
    bool watched = false;
    std::function<void()> move = [&] {
        if (std::exchange(watched, std::chrono::steady_clock::now() >= watchUntil)) return io.stop();
        link->Send(watched ? "last" : "move");
        ticks.expires_after(100ms);
        ticks.async_wait([&](std::error_code) { move(); });
    };
    move();
    io.run_for(60s);
    io.restart();
    watcher.join();
    EXPECT_FALSE(closed);

    // Far more than the machine of a reader who takes nothing acknowledges, and far less than the queue allows.
    const std::string flood(16 << 20, 'x');
    link->Send(flood);
    io.run_for(60s);
    EXPECT_TRUE(closed);
}

TEST_F(Links, AHastySenderIsSlowedDownAndLosesNothing) {
    const auto start = std::chrono::steady_clock::now();
    Start({.commandsPerSecond = 100, .commandBurst = 5})->Admit();
    std::vector<std::string> sent;
    while (sent.size() < 15) app.Write(sent.emplace_back(std::to_string(sent.size())) + '\0');
    while (commands.size() < sent.size() && io.run_one_for(60s)) continue;
    EXPECT_EQ(commands, sent);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

// A link that the kernel takes little of at a time, so that it holds most of what is on its way to its reader.
class Queues : public testing::Test {
protected:
    static constexpr size_t LIMIT = 4 << 20;
    static constexpr size_t MESSAGE_BYTES = 1 << 10;
    static constexpr size_t BURST_BYTES = 8 * LIMIT;
    // What the others in a game have sent and the reader has not yet read, as in a flood of a game that keeps up.
    static constexpr size_t IN_FLIGHT_BYTES = LIMIT * 7 / 8;
    static constexpr int KERNEL_BUFFER_BYTES = 64 << 10;

    struct Outcome {
        bool cut = false;
        size_t received = 0;
        // The reader, once it reads again, finds the link reset after what it had been given.
        bool reset = false;
    };

    // A reader that reads is sent the burst no faster than it reads; one that does not is sent it all the same.
    Outcome SendBurst(bool reads) {
        asio::io_context io;
        RawSocket app(acceptor.local_endpoint().port());
        asio::ip::tcp::socket socket = acceptor.accept(io);
        socket.set_option(asio::socket_base::send_buffer_size(KERNEL_BUFFER_BYTES));
        const int descriptor = app.Release();
        setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &KERNEL_BUFFER_BYTES, sizeof KERNEL_BUFFER_BYTES);

        Outcome outcome;
        const auto link = std::make_shared<server::Link>(std::move(socket), server::LinkLimits{.queuedBytes = LIMIT});
        link->Start([](std::string_view) {}, [&outcome] { outcome.cut = true; });
        link->Admit();
        std::atomic<size_t> received = 0;
        std::jthread reader;
        if (reads) {
            reader = std::jthread([&received, descriptor] {
                std::vector<char> chunk(64 << 10);
                while (received < BURST_BYTES) {
                    const ssize_t size = recv(descriptor, chunk.data(), chunk.size(), 0);
                    if (size <= 0) return;
                    received += size;
                }
            });
        }
        const std::string message(MESSAGE_BYTES - MESSAGE_TRAILER.size(), 'x');
        // As many at a time as there is room for in flight, as a game's moves come in a turn of the server's loop.
        for (size_t sent = 0; sent < BURST_BYTES && !outcome.cut; io.run_one_for(10ms)) {
            for (; sent < BURST_BYTES && (!reads || sent - received < IN_FLIGHT_BYTES); sent += MESSAGE_BYTES) {
                link->Send(message);
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (reads && !outcome.cut && received < BURST_BYTES && std::chrono::steady_clock::now() < deadline) {
            io.run_one_for(10ms);
        }
        io.poll();
        if (reader.joinable()) reader.join();
        if (!reads) outcome.reset = EndsInReset(descriptor);
        outcome.received = received;
        close(descriptor);
        return outcome;
    }

    static bool EndsInReset(int descriptor) {
        const timeval patience{.tv_sec = 60, .tv_usec = 0};
        setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::vector<char> chunk(64 << 10);
        ssize_t size = 0;
        while ((size = recv(descriptor, chunk.data(), chunk.size(), 0)) > 0) continue;
        return size < 0 && errno == ECONNRESET;
    }

    asio::io_context listening;
    asio::ip::tcp::acceptor acceptor{listening, {asio::ip::address_v4::loopback(), 0}};
};

// A link that is cut is reset: a close would leave the kernel sending what the reader does not take for as long as its
// machine answers, megabytes for each link that is cut.
TEST_F(Queues, AReaderThatKeepsUpWithABurstIsNotCutAndOneThatStopsReadingIs) {
    const Outcome keepingUp = SendBurst(true);
    EXPECT_FALSE(keepingUp.cut);
    EXPECT_EQ(keepingUp.received, BURST_BYTES);
    const Outcome stopped = SendBurst(false);
    EXPECT_TRUE(stopped.cut);
    EXPECT_TRUE(stopped.reset);
}

// A link that did not get in is closed at once, and the app tries again as after any lost link. A server that listens
// on IPv6 as well sees an IPv4 machine as a mapped address: it is counted, and named to the host, as the machine
// itself.
TEST(GameServer, AnAddressHoldsSoManyLinksWhileOthersStillLink) {
    for (const QStringList& listening : {QStringList(), QStringList{"--listen", "::"}}) {
        SCOPED_TRACE(listening.join(' ').toStdString());
        const size_t perAddress = server::LinkCaps().perAddress;
        const ServerProcess server({.arguments = listening});
        std::deque<RawPlayer> classroom;
        while (classroom.size() < perAddress) classroom.emplace_back(server, "", "127.0.0.2").Link();
        RawPlayer latecomer(server, "", "127.0.0.2");
        const auto tryToLink = [&] {
            RawSocket attempt(server.GamePort(), "127.0.0.2");
            attempt.Write(latecomer.ConnectCommand());
            return attempt.ReadUntil(MESSAGE_TRAILER);
        };
        EXPECT_EQ(tryToLink(), std::nullopt);
        RawPlayer(server).Link();
        EXPECT_THAT(server.Output().toStdString(), HasSubstr("Refused (game links of one address) 127.0.0.2\n"));

        // The place is free once the server has seen the hang-up.
        classroom.front().link.reset();
        const auto patience = std::chrono::steady_clock::now() + 60s;
        std::optional<std::string> answer;
        while (!answer && std::chrono::steady_clock::now() < patience) answer = tryToLink();
        EXPECT_EQ(answer, R"({"command":"connected"})");
    }
}

}  // namespace
