/*
 * Forks a process that accepts a fixed number of peers and then passes messages between them on a
 * single thread. Each peer's reads split its input into commands; each command after the first
 * queues the peer's stored message for the rest of its room, and the writes drain those queues.
 * Nothing is locked, since every handler runs in the one loop.
 */
#include "relay_fan_out.h"

#include <sys/prctl.h>
#include <sys/wait.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <deque>
#include <optional>
#include <ranges>

#include "wire/framing.h"

namespace {

struct Peer {
    asio::ip::tcp::socket socket;
    std::optional<std::string> message;
    std::string input;
    std::string queued;
    std::string beingWritten;
    bool writing = false;
    std::array<char, 16 << 10> chunk;
};

// The bytes handed to async_write must stay put until it completes, so new messages gather in
// queued meanwhile. Each completion comes back here, and an empty queue ends the chain by clearing
// writing.
void Write(Peer& peer) {
    peer.beingWritten.clear();
    peer.beingWritten.swap(peer.queued);
    peer.writing = !peer.beingWritten.empty();
    if (!peer.writing) return;
    asio::async_write(peer.socket, asio::buffer(peer.beingWritten), [&peer](std::error_code, size_t) { Write(peer); });
}

// The sender's room, as many peers as it holds from its first.
struct Room {
    std::deque<Peer>::iterator first;
    int size;
};

void PassOn(Room room, const Peer& sender, std::string_view message) {
    for (Peer& peer : std::ranges::subrange(room.first, room.first + room.size)) {
        if (&peer == &sender) continue;
        peer.queued.append(message).append(MESSAGE_TRAILER);
        // Only the first message for an idle peer posts a write. Those that follow before it runs
        // just join the queue and leave with it.
        if (!std::exchange(peer.writing, true)) asio::post(peer.socket.get_executor(), [&peer] { Write(peer); });
    }
}

void Read(Room room, Peer& peer) {
    peer.socket.async_read_some(asio::buffer(peer.chunk), [room, &peer](std::error_code error, size_t size) {
        if (error) return;
        const std::string_view input = peer.input.append(peer.chunk.data(), size);
        size_t start = 0;
        for (size_t end = 0; (end = input.find(COMMAND_END, start)) != input.npos; start = end + 1) {
            // With # for COMMAND_END, the input "m#c#c" stores m, passes m on once for the first
            // c, and keeps the last c until its end arrives.
            if (peer.message) {
                PassOn(room, peer, *peer.message);
            } else {
                peer.message = input.substr(start, end - start);
            }
        }
        // Only now, since input is a view of this string.
        peer.input.erase(0, start);
        Read(room, peer);
    });
}

// Never returns into the parent's code that the fork copied: noexcept turns an escaping exception
// into termination, and _exit skips the parent's exit handlers.
[[noreturn]] void FanOut(asio::ip::tcp::acceptor& acceptor, int peerCount, int peersInRoom) noexcept {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    asio::io_context io(1);
    std::deque<Peer> peers;
    while (std::ssize(peers) < peerCount) {
        peers.push_back({asio::ip::tcp::socket(acceptor.accept(io))});
        peers.back().socket.set_option(asio::ip::tcp::no_delay(true));
    }
    // Reading starts after the last accept, because adding to the deque would invalidate the
    // iterators that the rooms hold.
    for (auto peer = peers.begin(); peer != peers.end(); ++peer) {
        const auto index = peer - peers.begin();
        // In rooms of 8, peer 10 gets the room that starts at 10 - 2 = 8. peerCount must be a
        // multiple of peersInRoom, or the last room would reach past the end.
        Read({peer - index % peersInRoom, peersInRoom}, *peer);
    }
    io.run();
    _exit(EXIT_SUCCESS);
}

}  // namespace

RelayFanOut::RelayFanOut(int peerCount, int peersInRoom) {
    asio::io_context io;
    // Listens before the fork, so that the port is known and connections can queue before the
    // child accepts them.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
    port = acceptor.local_endpoint().port();
    process = fork();
    if (process < 0) throw std::runtime_error("cannot start the bare fan-out");
    if (process == 0) FanOut(acceptor, peerCount, peersInRoom);
}

RelayFanOut::~RelayFanOut() {
    kill(process, SIGKILL);
    // Reaps the child, which would otherwise stay as a zombie.
    waitpid(process, nullptr, 0);
}
