#include "server/api/connections.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/mman.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <charconv>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "server/log.h"
#include "server/origin.h"
#include "server/refusals.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

constexpr size_t READ_SIZE = 16 << 10;
// After a refusal, what the client still sends is read and dropped for a while, so that it gets to read the refusal.
constexpr std::chrono::seconds LINGER{2};
constexpr size_t MOST_DROPPED = 1 << 20;
// Out of descriptors, taking a connection fails until one is closed: trying again at once would spin.
constexpr std::chrono::milliseconds PAUSE_TO_ACCEPT{100};
constexpr std::chrono::minutes QUIET_ABOUT_ACCEPTING{1};
// Sent before a body to a client that waits to be asked for it.
constexpr std::string_view GO_ON = "HTTP/1.1 100 Continue\r\n\r\n";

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

int Bounded(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

// A TLS result as a plain call's, with EAGAIN for a call to be made again once the socket is ready.
ssize_t TlsResult(SSL* tls, int result) {
    if (result > 0) return result;
    const int error = SSL_get_error(tls, result);
    if (error == SSL_ERROR_ZERO_RETURN) return 0;
    errno = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? EAGAIN : EIO;
    return -1;
}

ssize_t Receive(int socket, SSL* tls, char* data, size_t size) {
    return tls ? TlsResult(tls, SSL_read(tls, data, Bounded(size))) : recv(socket, data, size, 0);
}

ssize_t Send(int socket, SSL* tls, const char* data, size_t size) {
    return tls ? TlsResult(tls, SSL_write(tls, data, Bounded(size))) : send(socket, data, size, MSG_NOSIGNAL);
}

// Memory of its own from the system, given back as soon as it is let go, where the allocator would keep it: a body
// copied out of it into the library's room is then not held twice.
template <typename T>
struct OwnPages {
    using value_type = T;
    OwnPages() = default;
    template <typename U>
    explicit OwnPages(const OwnPages<U>&) {}

    T* allocate(size_t count) {
        void* pages = mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(pages);
    }
    void deallocate(T* pages, size_t count) { munmap(pages, count * sizeof(T)); }
    friend bool operator==(const OwnPages&, const OwnPages&) { return true; }
};

using Piece = std::basic_string<char, std::char_traits<char>, OwnPages<char>>;
constexpr size_t PIECE_SIZE = 1 << 20;

// What has arrived of a request: the head, perhaps with the start of the body, then the rest of the body in pieces.
struct Arrived {
    std::string head;
    std::deque<Piece> body;
    // Whether the library's word to go on is to be held back: the client has had it, or is not to send the body.
    bool holdBackGoOn = false;
};

// A request that has arrived, as far as the library is to read it, and the connection's reply. Nothing is read from
// the connection here: past what has arrived, the request ends. Each piece of the body is let go once read. The reply
// must keep a pace: after a grace, the bytes taken so far must be worth the time at the slowest honest rate.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(int socket, SSL* tls, const ConnectionLimits& limits, Arrived request)
        : connection(socket), tls(tls), limits(limits), request(std::move(request)) {}

    // What came after the request, such as the next one.
    std::string Rest() && {
        std::string rest = request.head.substr(headTaken);
        for (const Piece& piece : request.body) rest += std::string_view(piece).substr(std::exchange(taken, 0));
        return rest;
    }

    // How much of what arrived the library has read.
    uint64_t Taken() const { return headTaken + bodyTaken; }

    bool is_readable() const override { return headTaken < request.head.size() || !request.body.empty(); }
    bool is_writable() const override {
        const Clock::time_point stalled = Clock::now() + limits.stall;
        return WaitFor(connection, POLLOUT, replyBegun ? std::min(stalled, Due()) : stalled);
    }

    ssize_t read(char* data, size_t size) override {
        if (headTaken < request.head.size()) {
            size = request.head.copy(data, size, headTaken);
            headTaken += size;
            return static_cast<ssize_t>(size);
        }
        while (!request.body.empty() && taken == request.body.front().size()) {
            request.body.pop_front();
            taken = 0;
        }
        if (request.body.empty()) return 0;
        size = request.body.front().copy(data, size, taken);
        taken += size;
        bodyTaken += size;
        return static_cast<ssize_t>(size);
    }

    ssize_t write(const char* data, size_t size) override {
        // The library tells a client that waits to go on once the body is there, or when it refuses the body unread.
        if (std::exchange(request.holdBackGoOn, false) && std::string_view(data, size) == GO_ON) {
            return static_cast<ssize_t>(size);
        }
        if (!replyBegun) replyBegun = Clock::now();
        while (is_writable()) {
            const ssize_t sent = Send(connection, tls, data, size);
            if (sent > 0) replied += sent;
            if (sent >= 0 || (errno != EAGAIN && errno != EINTR)) return sent;
        }
        return -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = Origin(AddressOf<getpeername>(connection, port));
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = AddressOf<getsockname>(connection, port);
    }
    int socket() const override { return connection; }

private:
    // When what has been taken so far stops being enough.
    Clock::time_point Due() const {
        return *replyBegun + limits.forBody +
               std::chrono::milliseconds(replied * 1000 / limits.slowestReplyBytesPerSecond);
    }

    int connection;
    SSL* tls;
    const ConnectionLimits& limits;
    Arrived request;
    size_t headTaken = 0;
    // Of the first piece of the body, and of all of it.
    size_t taken = 0;
    uint64_t bodyTaken = 0;
    std::optional<Clock::time_point> replyBegun;
    uint64_t replied = 0;
};

// The library's server, plain or with TLS, whose requests come from the front.
class Library {
public:
    virtual ~Library() = default;
    virtual httplib::Server& Routes() = 0;
    virtual SSL_CTX* Tls() = 0;
    virtual size_t RequestsPerConnection() const = 0;
    // One request, and its reply. False if the connection is not to be used again.
    virtual bool Answer(httplib::Stream& stream, bool last) = 0;
};

template <typename Server>
class LibraryOf final : public Library, public Server {
public:
    template <typename... Arguments>
    explicit LibraryOf(Arguments... arguments) : Server(arguments...) {}

    httplib::Server& Routes() override { return *this; }
    SSL_CTX* Tls() override {
        if constexpr (std::is_base_of_v<httplib::SSLServer, Server>) return this->ssl_context();
        return nullptr;
    }
    size_t RequestsPerConnection() const override { return this->keep_alive_max_count_; }
    bool Answer(httplib::Stream& stream, bool last) override {
        bool closed = false;
        return this->process_request(stream, last, closed, [](httplib::Request&) {}) && !closed && !last;
    }
};

std::unique_ptr<Library> MakeLibrary(const FrontSetup& setup) {
    if (setup.tlsCertificate.empty()) return std::make_unique<LibraryOf<httplib::Server>>();
    auto https = std::make_unique<LibraryOf<httplib::SSLServer>>(setup.tlsCertificate.c_str(), setup.tlsKey.c_str());
    if (!https->is_valid()) throw std::runtime_error("cannot use the TLS certificate " + setup.tlsCertificate);
    // A connection that waits, for its handshake or its next request, then holds no buffers of tens of kilobytes.
    SSL_CTX_set_mode(https->ssl_context(), SSL_MODE_RELEASE_BUFFERS);
    return https;
}

std::string Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == text.npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(" \t\r\n") + 1 - begin));
}

// The head as the library will read it: the method, the path without the query, and the fields.
httplib::Request ParseHead(std::string_view head) {
    httplib::Request request;
    const size_t lineEnd = head.find('\n');
    const std::string_view line = head.substr(0, lineEnd);
    const size_t pathBegin = line.find(' ');
    request.method = line.substr(0, pathBegin);
    if (pathBegin != line.npos) {
        const std::string_view target = line.substr(pathBegin + 1, line.find(' ', pathBegin + 1) - pathBegin - 1);
        request.path = httplib::detail::decode_url(std::string(target.substr(0, target.find('?'))), false);
    }
    for (size_t begin = lineEnd + 1, end = 0; begin < head.size(); begin = end + 1) {
        end = head.find('\n', begin);
        if (end == head.npos) break;
        const std::string_view field = head.substr(begin, end - begin);
        const size_t colon = field.find(':');
        if (colon != field.npos)
            request.headers.emplace(Trimmed(field.substr(0, colon)), Trimmed(field.substr(colon + 1)));
    }
    return request;
}

// The body's declared length, 0 when there is none; nothing unless it is given once, as digits alone.
std::optional<uint64_t> LengthOf(const httplib::Request& head) {
    const size_t given = head.get_header_value_count("Content-Length");
    if (given == 0) return 0;
    const std::string text = head.get_header_value("Content-Length");
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (given > 1 || text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

}  // namespace

class Front::Loop {
public:
    explicit Loop(const FrontSetup& setup)
        : setup(setup), library(MakeLibrary(setup)), connections(setup.limits.perAddress), pool(setup.limits.threads) {
        library->Routes().set_keep_alive_timeout(setup.limits.toBegin.count());
    }

    ~Loop() {
        io.stop();
        if (thread.joinable()) thread.join();
        pool.join();
    }

    int Listen(const std::string& address, int port) {
        const tcp::endpoint endpoint(asio::ip::make_address(address), static_cast<uint16_t>(port));
        asio::error_code error;
        acceptor.open(endpoint.protocol(), error);
        // SO_REUSEADDR alone: SO_REUSEPORT would let two servers share the port in silence.
        if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        // An IPv6 address that names all of them takes IPv4 clients too.
        if (!error && endpoint.address().is_v6()) acceptor.set_option(asio::ip::v6_only(false), error);
        if (!error) acceptor.bind(endpoint, error);
        // Many connections may wait to be taken: one page of thumbnails is dozens.
        if (!error) acceptor.listen(SOMAXCONN, error);
        if (error)
            throw std::runtime_error("cannot listen on HTTP port " + std::to_string(port) + ": " + error.message());
        return acceptor.local_endpoint().port();
    }

    void Start() {
        Accept();
        thread = std::thread([this] { Run(); });
    }

    httplib::Server& Routes() { return library->Routes(); }

private:
    class Connection;

    void Accept();
    bool MakeRoom(Quota& budget, const std::string& address, uint64_t amount);

    void Run() {
        while (true) {
            // What fails with one connection, such as memory for its bytes, leaves the others served.
            try {
                io.run();
                return;
            } catch (const std::exception& error) {
                Log("an HTTP connection failed: ", error.what());
            }
        }
    }

    const FrontSetup setup;
    std::unique_ptr<Library> library;
    // Before the loop, whose connections hold a share of it until the loop is gone.
    Quota connections;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptPause{io};
    Clock::time_point toldOfAccepting{};
    asio::thread_pool pool;
    std::thread thread;
    // The bodies being read, of which some may be refused to give room to an address that holds less (MakeRoom).
    std::list<std::weak_ptr<Connection>> reading;
};

// One connection, on the front's thread but while its request is answered on the pool.
class Front::Loop::Connection final : public std::enable_shared_from_this<Connection> {
public:
    Connection(Loop& loop, tcp::socket socket, std::string address, Quota::Held visit)
        : loop(loop),
          limits(loop.setup.limits),
          socket(std::move(socket)),
          address(std::move(address)),
          visit(std::move(visit)) {}

    ~Connection() {
        if (tls) SSL_free(tls);
    }

    void Begin() {
        asio::error_code error;
        socket.set_option(tcp::no_delay(true), error);
        if (!error) socket.native_non_blocking(true, error);
        // Such as a connection reset before it was taken.
        if (error) return Close();
        begun = Clock::now();
        if (SSL_CTX* context = loop.library->Tls()) {
            tls = SSL_new(context);
            if (!tls) return Close();
            SSL_set_fd(tls, socket.native_handle());
            // The handshake has the time of the headers, which it comes before.
            phase = Phase::Handshake;
            Arm(begun + limits.forHeaders);
            return Handshake();
        }
        AwaitHead();
    }

private:
    friend class Loop;

    enum class Phase { Handshake, Head, Body, Answering, Lingering, Closed };

    int Descriptor() { return socket.native_handle(); }

    void Handshake() {
        if (phase != Phase::Handshake) return;
        const int result = SSL_accept(tls);
        if (result == 1) return AwaitHead();
        const int error = SSL_get_error(tls, result);
        if (error == SSL_ERROR_WANT_READ) return Await(tcp::socket::wait_read, &Connection::Handshake);
        if (error == SSL_ERROR_WANT_WRITE) return Await(tcp::socket::wait_write, &Connection::Handshake);
        Close();
    }

    // A new request, perhaps begun already among what came after the last one.
    void AwaitHead() {
        phase = Phase::Head;
        begun = Clock::now();
        scanned = fields = headEnd = 0;
        Arm(Deadline());
        if (!input.empty()) ReadHead();
        Pump();
    }

    // One wait at a time: a step may be taken up again while its wait is under way, such as reading after a reply.
    template <typename Step>
    void Await(tcp::socket::wait_type wait, Step step) {
        if (std::exchange(awaiting, true)) return;
        socket.async_wait(wait, [self = shared_from_this(), step](const asio::error_code& error) {
            self->awaiting = false;
            if (!error) ((*self).*step)();
        });
    }

    // Reads what has come, then waits for more.
    void Pump() {
        char chunk[READ_SIZE];
        while (phase == Phase::Head || phase == Phase::Body || phase == Phase::Lingering) {
            // A body comes in pieces of its own, no longer than what it still lacks.
            if (phase == Phase::Body && (body.empty() || body.back().size() == PIECE_SIZE)) {
                body.emplace_back().reserve(std::min<uint64_t>(PIECE_SIZE, bodyBytes - bodyArrived));
            }
            Piece* piece = phase == Phase::Body ? &body.back() : nullptr;
            const size_t wanted =
                piece ? std::min({READ_SIZE, PIECE_SIZE - piece->size(), bodyBytes - bodyArrived}) : READ_SIZE;
            const ssize_t got = phase == Phase::Lingering ? recv(Descriptor(), chunk, sizeof chunk, 0)
                                                          : Receive(Descriptor(), tls, chunk, wanted);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return Await(tcp::socket::wait_read, &Connection::Pump);
            if (got <= 0) return Close();
            if (phase == Phase::Lingering && (dropped += got) > MOST_DROPPED) return Close();
            if (phase == Phase::Lingering) continue;
            lastByte = Clock::now();
            if (phase == Phase::Head) {
                input.append(chunk, got);
                ReadHead();
            } else if (Charge(got)) {
                piece->append(chunk, got);
                bodyArrived += got;
                recent = RecentBytes(lastByte) + static_cast<double>(got);
                recentAt = lastByte;
                ReadBody();
            }
        }
    }

    // Looks at the lines that have come since, for the end of the head or its bounds.
    void ReadHead() {
        // Some clients end a body with a line break too many, which then comes before the next request.
        if (scanned == 0) input.erase(0, input.find_first_not_of("\r\n"));
        while (phase == Phase::Head) {
            const size_t end = input.find('\n', scanned);
            const size_t line = (end == input.npos ? input.size() : end + 1) - scanned;
            if (line > limits.longestHeaderLine || (end == input.npos ? input.size() : end + 1) > limits.largestHead) {
                return RefuseHead(scanned == 0 ? "414 URI Too Long" : "431 Request Header Fields Too Large");
            }
            if (end == input.npos) return;
            // A bare line feed ends it too, so that the library answers such a head at once.
            const bool empty = scanned > 0 && (line == 1 || (line == 2 && input[scanned] == '\r'));
            if (scanned > 0 && !empty && ++fields > limits.mostHeaderFields) {
                return RefuseHead("431 Request Header Fields Too Large");
            }
            scanned = end + 1;
            if (empty) return BeginBody();
        }
    }

    void RefuseHead(const char* status) {
        LogRefusal("head too large", address);
        Refuse(status, "");
    }

    void BeginBody() {
        headEnd = scanned;
        const httplib::Request head = ParseHead(std::string_view(input).substr(0, headEnd));
        const BodyRoom room = loop.setup.roomFor(head);
        const std::optional<uint64_t> length = LengthOf(head);
        bodyBytes = 0;
        // Such a client waits to be told before it sends the body: the front tells it once the body has room.
        holdBackGoOn = head.get_header_value("Expect") == "100-continue";
        // The library refuses such a request from its head; what may follow is no request.
        if (!length || head.has_header("Transfer-Encoding") ||
            (*length > 0 && (!room.budget || *length > room.largest))) {
            return Answer(true);
        }
        bodyBytes = *length;
        budget = room.budget;
        if (bodyBytes > 0 && !loop.MakeRoom(*budget, address, bodyBytes)) return RefuseBody();
        if (holdBackGoOn && bodyBytes > 0) Send(Descriptor(), tls, GO_ON.data(), GO_ON.size());
        phase = Phase::Body;
        begun = lastByte = recentAt = Clock::now();
        Arm(Deadline());
        bodyArrived = std::min<uint64_t>(input.size() - headEnd, bodyBytes);
        recent = static_cast<double>(bodyArrived);
        listed = loop.reading.insert(loop.reading.end(), weak_from_this());
        if (Charge(bodyArrived)) ReadBody();
    }

    // The budget holds what has arrived of the body. Where the whole budget is short, bodies of addresses that hold
    // more may be refused to make room (MakeRoom), though never this one's.
    bool Charge(uint64_t bytes) {
        if (bytes == 0) return true;
        std::optional<Quota::Held> room =
            loop.MakeRoom(*budget, address, bytes) ? budget->Take(address, bytes) : std::nullopt;
        if (!room) {
            RefuseBody();
            return false;
        }
        held.push_back(std::move(*room));
        return true;
    }

    // The bytes of the body that came lately, each counting for less as it ages.
    double RecentBytes(Clock::time_point now) const {
        const std::chrono::duration<double> age = now - recentAt;
        return recent * std::exp(-age / std::chrono::duration<double>(limits.stall));
    }

    // Leaves the bodies that may be refused to make room, once its body has come or will not.
    void Unlist() {
        if (listed) loop.reading.erase(*std::exchange(listed, std::nullopt));
    }

    void RefuseBody(const char* why = "full body budget") {
        LogRefusal(why, address);
        Refuse("503 Service Unavailable",
               "Content-Type: application/json; charset=utf-8\r\nRetry-After: " + loop.setup.secondsToRetry +
                   "\r\nContent-Length: " + std::to_string(loop.setup.busyReply.size()) + "\r\n",
               loop.setup.busyReply);
    }

    void ReadBody() {
        if (bodyArrived == bodyBytes) Answer(false);
    }

    // When the phase's time is up: a request's head and body, each by its rule.
    Clock::time_point Deadline() const {
        if (phase == Phase::Head) return begun + (input.empty() ? limits.toBegin : limits.forHeaders);
        if (phase != Phase::Body) return begun + LINGER;
        const auto rate = limits.slowestBodyBytesPerSecond;
        const auto whole = begun + limits.forBody + std::chrono::seconds(bodyBytes / rate);
        const auto pace = begun + limits.forBody + std::chrono::milliseconds(bodyArrived * 1000 / rate);
        return std::min({whole, pace, lastByte + limits.stall});
    }

    // The timer wakes at the latest when the deadline is due; by then the deadline may have moved on.
    void Arm(Clock::time_point at) {
        timer.expires_at(at);
        timer.async_wait([self = shared_from_this()](const asio::error_code& error) {
            if (!error) self->TimeUp();
        });
    }

    void TimeUp() {
        if (phase == Phase::Answering || phase == Phase::Closed) return;
        if (phase != Phase::Handshake && Clock::now() < Deadline()) return Arm(Deadline());
        if (phase == Phase::Body) {
            // What has come goes to the library, which refuses the request as cut short.
            LogRefusal("stalled body", address);
            return Answer(true);
        }
        if (phase == Phase::Handshake) LogRefusal("slow handshake", address);
        if (phase == Phase::Head && !input.empty()) LogRefusal("slow head", address);
        Close();
    }

    // On the pool; what the library leaves of the input comes back for the next request. Where the library ends the
    // request elsewhere than the head said, such as at a request line it cannot read, what follows is no request.
    void Answer(bool last) {
        Unlist();
        phase = Phase::Answering;
        timer.cancel();
        last = last || ++answered >= loop.library->RequestsPerConnection();
        Arrived request{std::exchange(input, {}), std::exchange(body, {}), std::exchange(holdBackGoOn, false)};
        const uint64_t framed = headEnd + bodyBytes;
        asio::post(loop.pool, [self = shared_from_this(), request = std::move(request), last, framed]() mutable {
            GuardedStream stream(self->Descriptor(), self->tls, self->limits, std::move(request));
            bool again = false;
            try {
                again = self->loop.library->Answer(stream, last) && stream.Taken() == framed;
            } catch (const std::exception& error) {
                Log("an HTTP request failed: ", error.what());
            }
            // Its body's room is given back once it has been answered.
            self->held.clear();
            asio::post(self->loop.io, [self, again, rest = std::move(stream).Rest()]() mutable {
                if (self->phase != Phase::Answering) return;
                if (!again) return self->Linger();
                self->input = std::move(rest);
                self->input.shrink_to_fit();
                self->AwaitHead();
            });
        });
    }

    // Sends a short reply and closes, but first reads what still comes for a while, so that closing with it unread
    // does not reset the connection before the client has read the reply.
    void Refuse(const char* status, const std::string& fields, const std::string& text = "") {
        const std::string reply = "HTTP/1.1 " + std::string(status) + "\r\n" + fields +
                                  (text.empty() ? "Content-Length: 0\r\n" : "") + "Connection: close\r\n\r\n" + text;
        Send(Descriptor(), tls, reply.data(), reply.size());
        // Whoever called this goes on reading, now to drop what comes.
        EndWriting();
    }

    // Closes once the client has, after a reply that ends the connection: what it may still send, such as a body
    // left unread, would otherwise reset the connection and could cost the client the reply.
    void Linger() {
        EndWriting();
        Pump();
    }

    void EndWriting() {
        Unlist();
        if (tls) SSL_shutdown(tls);
        shutdown(Descriptor(), SHUT_WR);
        input = {};
        body = {};
        held.clear();
        phase = Phase::Lingering;
        begun = Clock::now();
        Arm(Deadline());
    }

    void Close() {
        if (phase == Phase::Closed) return;
        Unlist();
        if (tls && phase != Phase::Lingering && phase != Phase::Handshake) SSL_shutdown(tls);
        phase = Phase::Closed;
        asio::error_code ignored;
        timer.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    Loop& loop;
    const ConnectionLimits& limits;
    tcp::socket socket;
    const std::string address;
    const Quota::Held visit;
    asio::steady_timer timer{loop.io};
    SSL* tls = nullptr;
    Phase phase = Phase::Head;
    Clock::time_point begun;
    Clock::time_point lastByte;
    std::string input;
    // How far the head has been looked at, and the lines in it.
    size_t scanned = 0;
    size_t fields = 0;
    size_t headEnd = 0;
    uint64_t bodyBytes = 0;
    std::deque<Piece> body;
    uint64_t bodyArrived = 0;
    // How fast the body has come lately, as bytes that count for less as they age, and when that was last reckoned.
    double recent = 0;
    Clock::time_point recentAt;
    std::optional<std::list<std::weak_ptr<Connection>>::iterator> listed;
    bool holdBackGoOn = false;
    Quota* budget = nullptr;
    std::vector<Quota::Held> held;
    size_t answered = 0;
    size_t dropped = 0;
    bool awaiting = false;
};

void Front::Loop::Accept() {
    acceptor.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
            if (Clock::now() - toldOfAccepting > QUIET_ABOUT_ACCEPTING) {
                Log("cannot take HTTP connections: ", error.message());
                toldOfAccepting = Clock::now();
            }
            acceptPause.expires_after(PAUSE_TO_ACCEPT);
            return acceptPause.async_wait([this](const asio::error_code& paused) {
                if (!paused) Accept();
            });
        }
        Accept();
        asio::error_code unknown;
        const std::string address = Origin(socket.remote_endpoint(unknown).address());
        if (unknown) return;
        std::optional<Quota::Held> visit = connections.Take(address, 1);
        if (!visit) return LogRefusal("full share of connections", address);
        std::make_shared<Connection>(*this, std::move(socket), address, std::move(*visit))->Begin();
    });
}

// Max-min fairness: where the whole budget cannot take a body's bytes, the address that holds the most gives way, one
// body at a time, the one that has come slowest lately first, so long as it holds more than the address that asks
// would hold with that room. Nothing is refused unless that makes the room. So an address that holds nothing gets room
// for a body as long as fewer addresses than the budget has room for such bodies fill it. A request already handed to
// the pool holds its room until it is answered.
bool Front::Loop::MakeRoom(Quota& budget, const std::string& address, uint64_t amount) {
    const std::optional<uint64_t> lacking = budget.Lacking(address, amount);
    if (!lacking) return false;
    if (*lacking == 0) return true;
    struct Holder {
        uint64_t holds = 0;
        // The slowest last.
        std::vector<std::shared_ptr<Connection>> bodies;
    };
    const Clock::time_point now = Clock::now();
    std::map<std::string, Holder> holders;
    for (const std::weak_ptr<Connection>& listed : reading) {
        std::shared_ptr<Connection> connection = listed.lock();
        if (connection && connection->phase == Connection::Phase::Body && connection->budget == &budget &&
            connection->address != address && connection->bodyArrived > 0) {
            holders[connection->address].bodies.push_back(std::move(connection));
        }
    }
    for (auto& [holder, of] : holders) {
        of.holds = budget.HeldBy(holder);
        std::ranges::sort(of.bodies, std::greater<>(), [now](const auto& body) { return body->RecentBytes(now); });
    }
    const uint64_t claimed = budget.HeldBy(address) + amount;
    std::vector<std::shared_ptr<Connection>> refused;
    for (uint64_t freed = 0; freed < *lacking;) {
        Holder* giving = nullptr;
        for (auto& [holder, of] : holders) {
            if (!of.bodies.empty() && of.holds > claimed && (!giving || of.holds > giving->holds)) {
                giving = &of;
            }
        }
        if (!giving) return false;
        const uint64_t body = giving->bodies.back()->bodyArrived;
        giving->holds -= body;
        freed += body;
        refused.push_back(std::move(giving->bodies.back()));
        giving->bodies.pop_back();
    }
    for (const std::shared_ptr<Connection>& connection : refused)
        connection->RefuseBody("body evicted for a fair share");
    return budget.HasRoom(address, amount);
}

Front::Front(FrontSetup setup) : loop(std::make_unique<Loop>(std::move(setup))) {}

Front::~Front() = default;

httplib::Server& Front::Routes() { return loop->Routes(); }

int Front::Listen(const std::string& address, int port) { return loop->Listen(address, port); }

void Front::Start() { loop->Start(); }

}  // namespace server
