// The HTTP side's own handling of each connection, so that slow or crowding clients cannot hold its threads.
//
// The library's time-out bounds each read, not a request: a client that sends a header line now and then would keep
// its thread for ever. So a request must arrive whole within a deadline (its body is given time by its length), and
// one address holds a bounded number of connections; a connection beyond that is closed at once, before it is read.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

struct ConnectionLimits {
    using Seconds = std::chrono::seconds;

    int perAddress = 64;
    // From the connection to the request's first byte, then to its last header.
    Seconds toBegin{3};
    Seconds forHeaders{10};
    // A body has this, and the time to come at the slowest rate that is still an honest upload.
    Seconds forBody{20};
    size_t slowestBodyBytesPerSecond = 64 << 10;
    // A reply has the same grace, and then must keep this pace; a phone on a poor line still takes a picture.
    size_t slowestReplyBytesPerSecond = 16 << 10;
    // What a longer one claims makes no difference: it is refused.
    size_t largestBody = 24 << 20;
    // The longest wait for a single read or write.
    Seconds stall{10};
};

// A plain server, or with a certificate an HTTPS one, that serves each connection within these limits. Throws if the
// certificate cannot be used.
std::unique_ptr<httplib::Server> MakeGuardedServer(const std::string& tlsCertificate, const std::string& tlsKey,
                                                   const ConnectionLimits& limits);

}  // namespace server
