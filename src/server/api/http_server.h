// The HTTP side of the service: the endpoints under script/, the picture files, ranks.json and voice.json.
#pragma once

#include "server/api/quota.h"
#include "server/api/services.h"
#include "server/serve.h"

namespace server {

class Front;

// What the bodies in flight may hold.
struct BodyBudgets {
    BodyBudgets();
    Quota pictures;
    Quota forms;
};

class HttpServer {
public:
    // Takes the port, or throws.
    HttpServer(Services& services, const ServeOptions& options);
    // Lets the requests under way finish.
    ~HttpServer();

    // Returns once requests are being answered.
    void Start();
    const std::string& LocalUrl() const { return localUrl; }
    // --public-url, else the address that it listens on, named by the machine's name when it listens on all of them.
    const std::string& PublicUrl() const { return publicUrl; }

private:
    void Listen(const ServeOptions& options);

    BodyBudgets bodies;
    std::unique_ptr<Front> front;
    std::string localUrl;
    std::string publicUrl;
};

}  // namespace server
