#include "server/api/connections.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <poll.h>

#include <optional>

#include "server/api/quota.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for these events, or the time is up.
bool WaitFor(int socket, short events, Clock::time_point until) {
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{.fd = socket, .events = events, .revents = 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) return false;
    }
}

std::string NumericAddress(const sockaddr_storage& address, socklen_t length, int& port) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                NI_NUMERICHOST | NI_NUMERICSERV);
    port = std::atoi(service);
    return host;
}

template <auto GetName>
std::string AddressOf(int socket, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (GetName(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    return NumericAddress(address, length, port);
}

// One connection's bytes, in the clear or through TLS, on a socket that never blocks. Reads end at the deadline.
//
// A body and a reply must also keep a pace: after a grace, the bytes moved so far must be worth the time at the
// slowest honest rate. Else a client trickling a byte now and then would hold its thread, and its share of the bodies'
// budget, for as long as its length allows.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(int socket, SSL* tls, const ConnectionLimits& limits, Clock::time_point headersDeadline)
        : connection(socket), tls(tls), limits(limits), deadline(headersDeadline) {}

    // Once the headers are in, the body's length says how long it may take.
    void AllowBody(uint64_t bytes) {
        bytes = std::min<uint64_t>(bytes, limits.largestBody);
        body = Pace{Clock::now()};
        deadline = body->begun + limits.forBody + std::chrono::seconds(bytes / limits.slowestBodyBytesPerSecond);
    }

    bool is_readable() const override {
        const Clock::time_point until =
            body ? std::min(deadline, body->Due(limits, limits.slowestBodyBytesPerSecond)) : deadline;
        return (tls && SSL_pending(tls) > 0) ||
               WaitFor(connection, POLLIN, std::min(until, Clock::now() + limits.stall));
    }
    bool is_writable() const override {
        const Clock::time_point stalled = Clock::now() + limits.stall;
        return WaitFor(connection, POLLOUT,
                       reply ? std::min(stalled, reply->Due(limits, limits.slowestReplyBytesPerSecond)) : stalled);
    }

    ssize_t read(char* data, size_t size) override {
        while (is_readable()) {
            const ssize_t got = tls ? Tls(SSL_read(tls, data, Bounded(size))) : recv(connection, data, size, 0);
            if (got > 0 && body) body->moved += got;
            if (got >= 0 || (errno != EAGAIN && errno != EINTR)) return got;
        }
        return -1;
    }

    ssize_t write(const char* data, size_t size) override {
        if (!reply) reply = Pace{Clock::now()};
        while (is_writable()) {
            const ssize_t sent =
                tls ? Tls(SSL_write(tls, data, Bounded(size))) : send(connection, data, size, MSG_NOSIGNAL);
            if (sent > 0) reply->moved += sent;
            if (sent >= 0 || (errno != EAGAIN && errno != EINTR)) return sent;
        }
        return -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = AddressOf<getpeername>(connection, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = AddressOf<getsockname>(connection, port);
    }
    int socket() const override { return connection; }

private:
    static int Bounded(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

    // A TLS result as a plain call's, with EAGAIN for a call to be made again once the socket is ready.
    ssize_t Tls(int result) const {
        if (result > 0) return result;
        const int error = SSL_get_error(tls, result);
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        errno = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? EAGAIN : EIO;
        return -1;
    }

    struct Pace {
        Clock::time_point begun;
        uint64_t moved = 0;

        // When what has moved so far at this rate stops being enough.
        Clock::time_point Due(const ConnectionLimits& limits, size_t bytesPerSecond) const {
            return begun + limits.forBody + std::chrono::milliseconds(moved * 1000 / bytesPerSecond);
        }
    };

    int connection;
    SSL* tls;
    const ConnectionLimits& limits;
    Clock::time_point deadline;
    std::optional<Pace> body;
    std::optional<Pace> reply;
};

// The handshake has the time of the headers, which it comes before.
bool Handshake(int socket, SSL* tls, Clock::time_point deadline) {
    while (true) {
        const int result = SSL_accept(tls);
        if (result == 1) return true;
        const int error = SSL_get_error(tls, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
        if (!WaitFor(socket, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline)) return false;
    }
}

// What both kinds of server do with a connection; `process` hands the stream to the library.
template <typename Process>
void Serve(int socket, SSL_CTX* tlsContext, Quota& connections, const ConnectionLimits& limits, Process process) {
    int port = 0;
    const std::optional<Quota::Held> visit = connections.Take(AddressOf<getpeername>(socket, port), 1);
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    const auto begun = Clock::now();
    if (visit && WaitFor(socket, POLLIN, begun + limits.toBegin)) {
        SSL* tls = tlsContext ? SSL_new(tlsContext) : nullptr;
        if (tls) SSL_set_fd(tls, socket);
        if (!tlsContext || (tls && Handshake(socket, tls, begun + limits.forHeaders))) {
            GuardedStream stream(socket, tls, limits, begun + limits.forHeaders);
            process(stream, [&stream](httplib::Request& request) {
                stream.AllowBody(request.get_header_value<uint64_t>("Content-Length"));
            });
        }
        if (tls) {
            SSL_shutdown(tls);
            SSL_free(tls);
        }
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
}

// The library's server, plain or with TLS, with its connections served as above.
template <typename Library>
class Guarded final : public Library {
public:
    template <typename... Arguments>
    explicit Guarded(const ConnectionLimits& limits, Arguments... arguments)
        : Library(arguments...), limits(limits), connections(limits.perAddress) {}

private:
    bool process_and_close_socket(int socket) override {
        SSL_CTX* tls = nullptr;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Library>) tls = this->ssl_context();
        Serve(socket, tls, connections, limits, [this](httplib::Stream& stream, const auto& setUp) {
            bool closed = false;
            this->process_request(stream, true, closed, setUp);
        });
        return true;
    }

    const ConnectionLimits limits;
    Quota connections;
};

}  // namespace

std::unique_ptr<httplib::Server> MakeGuardedServer(const std::string& tlsCertificate, const std::string& tlsKey,
                                                   const ConnectionLimits& limits) {
    if (tlsCertificate.empty()) return std::make_unique<Guarded<httplib::Server>>(limits);
    auto https = std::make_unique<Guarded<httplib::SSLServer>>(limits, tlsCertificate.c_str(), tlsKey.c_str());
    if (!https->is_valid()) throw std::runtime_error("cannot use the TLS certificate " + tlsCertificate);
    return https;
}

}  // namespace server
