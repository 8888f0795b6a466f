#include "relay_fan_out.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <deque>
#include <thread>

#include "wire/framing.h"

namespace {

struct Peer {
    asio::ip::tcp::socket socket;
    std::string input;
    std::string queued;
    std::string beingWritten;
    bool writing = false;
    std::array<char, 16 << 10> chunk;
};

void Write(Peer& peer) {
    peer.beingWritten.clear();
    peer.beingWritten.swap(peer.queued);
    peer.writing = !peer.beingWritten.empty();
    if (!peer.writing) return;
    asio::async_write(peer.socket, asio::buffer(peer.beingWritten), [&peer](std::error_code, size_t) { Write(peer); });
}

}  // namespace

struct RelayFanOut::Loop {
    void Accept() {
        acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (error) return;
            socket.set_option(asio::ip::tcp::no_delay(true));
            peers.push_back({std::move(socket)});
            Read(peers.back());
            ++peerCount;
            Accept();
        });
    }

    void Read(Peer& peer) {
        peer.socket.async_read_some(asio::buffer(peer.chunk), [this, &peer](std::error_code error, size_t size) {
            if (error) return;
            const std::string_view input = peer.input.append(peer.chunk.data(), size);
            size_t start = 0;
            for (size_t end = 0; (end = input.find(COMMAND_END, start)) != input.npos; start = end + 1) {
                PassOn(peer, input.substr(start, end - start));
            }
            peer.input.erase(0, start);
            Read(peer);
        });
    }

    void PassOn(const Peer& sender, std::string_view command) {
        for (Peer& peer : peers) {
            if (&peer == &sender) continue;
            peer.queued.append(command).append(MESSAGE_TRAILER);
            if (!std::exchange(peer.writing, true)) asio::post(io, [&peer] { Write(peer); });
        }
    }

    asio::io_context io{1};
    asio::ip::tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
    const int port = acceptor.local_endpoint().port();
    std::deque<Peer> peers;
    std::atomic<size_t> peerCount = 0;
    std::thread thread;
};

RelayFanOut::RelayFanOut() : loop(new Loop) {
    loop->Accept();
    loop->thread = std::thread([this] { loop->io.run(); });
}

RelayFanOut::~RelayFanOut() {
    loop->io.stop();
    loop->thread.join();
}

int RelayFanOut::Port() const { return loop->port; }

void RelayFanOut::AwaitPeers(size_t count) const {
    while (loop->peerCount < count) std::this_thread::yield();
}
