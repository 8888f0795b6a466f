#include "server/relay/game_server.h"

#include "server/log.h"
#include "server/origin.h"
#include "server/refusals.h"

namespace server {
namespace {

// Accepting fails while the process has no file descriptor to spare, and would fail again at once.
constexpr std::chrono::milliseconds ACCEPT_RETRY_DELAY(100);

asio::ip::tcp::acceptor Listen(asio::io_context& io, const asio::ip::tcp::endpoint& endpoint) try {
    return {io, endpoint};
} catch (const std::system_error& error) {
    throw std::runtime_error("cannot listen on game port " + std::to_string(endpoint.port()) + ": " +
                             error.code().message());
}

}  // namespace

GameServer::GameServer(asio::io_context& io, Store& store, const asio::ip::tcp::endpoint& endpoint,
                       const LinkLimits& limits, const LinkCaps& caps)
    : hub(io, store), acceptor(Listen(io, endpoint)), retryTimer(io), limits(limits), caps(caps) {
    AcceptNext();
}

void GameServer::ShutDown() {
    acceptor.close();
    hub.ShutDown();
}

void GameServer::AcceptNext() {
    acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (error) {
            if (!std::exchange(acceptFailing, true)) Log("game server: cannot accept links: ", error.message());
            retryTimer.expires_after(ACCEPT_RETRY_DELAY);
            retryTimer.async_wait([this](std::error_code) { AcceptNext(); });
        } else {
            acceptFailing = false;
            Admit(std::move(socket));
            AcceptNext();
        }
    });
}

// A refused app hears nothing, and tries again later as after any lost link. The log names what was counted, so that a
// machine that takes a new IPv6 address for each try is one line a minute, as it is one client.
void GameServer::Admit(asio::ip::tcp::socket socket) {
    std::error_code error;
    const asio::ip::address address = socket.remote_endpoint(error).address();
    if (error) return;
    const std::string origin = Origin(address);
    size_t& ofOrigin = linksByAddress[origin];
    if (ofOrigin >= caps.perAddress || links >= caps.inAll) {
        LogRefusal(links >= caps.inAll ? "game links in all" : "game links of one address", origin);
        if (ofOrigin == 0) linksByAddress.erase(origin);
        return;
    }
    ++ofOrigin;
    ++links;
    hub.Accept(std::make_shared<Link>(std::move(socket), limits), [this, origin] {
        --links;
        const auto counted = linksByAddress.find(origin);
        if (--counted->second == 0) linksByAddress.erase(counted);
    });
}

}  // namespace server
