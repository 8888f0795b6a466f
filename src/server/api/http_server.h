// The HTTP side of the service: the endpoints under script/, the picture files, ranks.json and voice.json.
#pragma once

#include <thread>

#include "server/api/quota.h"
#include "server/api/services.h"
#include "server/serve.h"

namespace httplib {
class Server;
}

namespace server {

class HttpServer {
public:
    // Takes the port, or throws.
    HttpServer(Services& services, const ServeOptions& options);
    // Lets the requests under way finish.
    ~HttpServer();

    // Returns once requests are being answered.
    void Start();
    const std::string& LocalUrl() const { return localUrl; }

private:
    void Listen(const ServeOptions& options);

    // Of the bodies in flight.
    Quota bodies;
    std::unique_ptr<httplib::Server> http;
    std::string localUrl;
    std::thread acceptingThread;
};

}  // namespace server
