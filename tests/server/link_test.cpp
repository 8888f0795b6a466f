// A link's clocks, with limits short enough to watch.
#include "server/relay/link.h"

#include <asio/io_context.hpp>

#include "party.h"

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

TEST_F(Links, AHastySenderIsSlowedDownAndLosesNothing) {
    const auto start = std::chrono::steady_clock::now();
    Start({.commandsPerSecond = 100, .commandBurst = 5})->Admit();
    std::vector<std::string> sent;
    while (sent.size() < 15) app.Write(sent.emplace_back(std::to_string(sent.size())) + '\0');
    while (commands.size() < sent.size() && io.run_one_for(60s)) continue;
    EXPECT_EQ(commands, sent);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

}  // namespace
