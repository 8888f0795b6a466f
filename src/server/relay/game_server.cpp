#include "server/relay/game_server.h"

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
                       const LinkLimits& limits)
    : hub(io, store), acceptor(Listen(io, endpoint)), retryTimer(io), limits(limits) {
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
            retryTimer.expires_after(ACCEPT_RETRY_DELAY);
            retryTimer.async_wait([this](std::error_code) { AcceptNext(); });
        } else {
            hub.Accept(std::make_shared<Link>(std::move(socket), limits));
            AcceptNext();
        }
    });
}

}  // namespace server
