#pragma once

#include "server/relay/hub.h"

namespace server {

// How many links are held: those of one address, so that one machine cannot take them all, and all of them, so that
// the HTTP service keeps descriptors of its own.
struct LinkCaps {
    // A class of forty devices behind one router, each with a link and a spare while an app links again before the
    // server has found its old link gone.
    size_t perAddress = 64;
    size_t inAll = std::numeric_limits<size_t>::max();
};

// Accepts links for a hub.
class GameServer {
public:
    // Throws if the port cannot be had.
    GameServer(asio::io_context& io, Store& store, const asio::ip::tcp::endpoint& endpoint, const LinkLimits& limits,
               const LinkCaps& caps = {});

    int Port() const { return acceptor.local_endpoint().port(); }
    // Leaves the io_context without work once the apps have hung up.
    void ShutDown();

    Hub hub;

private:
    void AcceptNext();
    void Admit(asio::ip::tcp::socket socket);

    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
    bool acceptFailing = false;
    const LinkLimits limits;
    const LinkCaps caps;
    std::unordered_map<std::string, size_t> linksByAddress;
    size_t links = 0;
};

}  // namespace server
