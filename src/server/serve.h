#pragma once

#include <filesystem>
#include <string>

namespace server {

struct ServeOptions {
    std::filesystem::path dataDirectory;
    std::filesystem::path library = ":/assets/library.json";
    std::string listen = "127.0.0.1";
    uint16_t httpPort = 8470;
    uint16_t gamePort = 8471;
    uint16_t voicePort = 8472;
    std::string publicUrl;
    std::string tlsCertificate;
    std::string tlsKey;
    std::string sendmail;
    std::string voiceTokenKey;
    int relayRate = 200;
};

// Runs the service until SIGTERM or SIGINT. Throws if it cannot start.
void Serve(const ServeOptions& options);

}  // namespace server
