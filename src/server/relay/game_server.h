#pragma once

#include "server/relay/hub.h"

namespace server {

// Accepts links for a hub.
class GameServer {
public:
    // Throws if the port cannot be had.
    GameServer(asio::io_context& io, Store& store, const asio::ip::tcp::endpoint& endpoint, const LinkLimits& limits);

    int Port() const { return acceptor.local_endpoint().port(); }
    // Leaves the io_context without work once the apps have hung up.
    void ShutDown();

    Hub hub;

private:
    void AcceptNext();

    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
    const LinkLimits limits;
};

}  // namespace server
