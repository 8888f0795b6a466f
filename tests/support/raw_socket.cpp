/*
 * Wraps a blocking TCP connection whose sends and receives each give up after a minute. ReadUntil
 * may receive more than it returns; the rest stays in input for the next call, and HasInput looks
 * there before it asks the system. The destructor closes the descriptor unless Release has handed
 * it over and left -1.
 */
#include "support/raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace {

constexpr timeval PATIENCE{.tv_sec = 60};

// Whether a transfer that moved nothing is to be tried again.
bool WasInterrupted(ssize_t result) {
    // On a blocking socket with a time limit, EAGAIN means that the limit has passed.
    if (result < 0 && errno == EAGAIN) throw std::runtime_error("the server kept us waiting");
    return result < 0 && errno == EINTR;
}

}  // namespace

RawSocket::RawSocket(int port, const char* from) : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // The port stays 0, so that bind lets the system choose one.
    sockaddr_in source{.sin_family = AF_INET};
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if ((from && (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
                  bind(descriptor, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0)) ||
        connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A constructor that throws gets no destructor call, so the descriptor must be closed
        // here.
        close(descriptor);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (const int wait : {SO_RCVTIMEO, SO_SNDTIMEO})
        setsockopt(descriptor, SOL_SOCKET, wait, &PATIENCE, sizeof PATIENCE);
}

RawSocket::~RawSocket() {
    if (descriptor >= 0) close(descriptor);
}

bool RawSocket::Write(std::string_view bytes) const {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE. One call may
        // also send only part of the bytes.
        const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(sent);
        } else if (!WasInterrupted(sent)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> RawSocket::ReadUntil(std::string_view terminator) {
    size_t end = 0;
    // Searches all the input again each time, as a terminator can be split between two chunks.
    while ((end = input.find(terminator)) == input.npos) {
        char chunk[16 << 10];
        const ssize_t received = recv(descriptor, chunk, sizeof chunk, 0);
        if (received > 0) {
            input.append(chunk, received);
        } else if (!WasInterrupted(received)) {
            return std::nullopt;
        }
    }
    std::string text = input.substr(0, end);
    // With "|" as the terminator, "a|b|" gives "a" and leaves "b|".
    input.erase(0, end + terminator.size());
    return text;
}

bool RawSocket::HasInput(std::chrono::milliseconds wait) const {
    pollfd entry{.fd = descriptor, .events = POLLIN, .revents = 0};
    // True does not promise a whole message: ReadUntil may still have to wait for the terminator.
    return !input.empty() || poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

int RawSocket::Release() { return std::exchange(descriptor, -1); }
