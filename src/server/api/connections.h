// The HTTP side's own handling of each connection, so that slow or crowding clients cannot hold its threads.
//
// A connection costs a thread only once its request has arrived whole. Until then one thread waits on all of them at
// once: it does the TLS handshake, reads a head of bounded size, then the body into room that a budget gives as its
// bytes arrive (where the budget is full, bodies of the address that holds the most give way to one that holds less),
// and between requests on one connection it waits for the next. A request must arrive within deadlines
// (a body is given time by its length and must keep a pace), and one address holds a bounded number of connections; a
// connection beyond that is closed at once, before it is read.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/api/quota.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace server {

struct ConnectionLimits {
    using Seconds = std::chrono::seconds;

    int perAddress = 64;
    // Requests that have arrived whole are answered on this many threads.
    size_t threads = 128;
    // From the connection, or from the last reply on it, to the request's first byte, then to its last header.
    Seconds toBegin{3};
    Seconds forHeaders{10};
    // A head as web servers bound it; a larger one is answered 431 and the connection closed.
    size_t mostHeaderFields = 100;
    size_t longestHeaderLine = 8 << 10;
    size_t largestHead = 32 << 10;
    // A body has this, and then must have come at least at this pace on average: a phone on a poor line still
    // uploads a picture, and a client that trickles holds no thread, only the bytes it has sent (docs/hosting.md).
    Seconds forBody{20};
    size_t slowestBodyBytesPerSecond = 4 << 10;
    // A reply has the same grace, and then must keep this pace; a phone on a poor line still takes a picture.
    size_t slowestReplyBytesPerSecond = 16 << 10;
    // The longest wait for a single read or write.
    Seconds stall{10};
};

// Where a request's body waits while it arrives: a budget that is charged with its bytes as they come, and the most
// that the request may send. Without a budget the body is not read, and the request is answered from its head alone.
struct BodyRoom {
    Quota* budget = nullptr;
    uint64_t largest = 0;
};

struct FrontSetup {
    // Both empty for plain HTTP.
    std::string tlsCertificate;
    std::string tlsKey;
    ConnectionLimits limits;
    // Given the head, with the path decoded and without the query.
    std::function<BodyRoom(const httplib::Request& head)> roomFor;
    // The reply "503, try again in a while" to a body that finds no room: its JSON, and the seconds to wait.
    std::string busyReply;
    std::string secondsToRetry;
};

// Takes the connections and hands each request, once whole, to the library's routes on a pool of threads.
class Front {
public:
    // Throws if the certificate cannot be used.
    explicit Front(FrontSetup setup);
    // Takes no more connections, and lets the requests under way finish.
    ~Front();

    httplib::Server& Routes();
    // Takes the port, any free one for 0, and gives it; or throws.
    int Listen(const std::string& address, int port);
    void Start();

private:
    class Loop;
    std::unique_ptr<Loop> loop;
};

}  // namespace server
