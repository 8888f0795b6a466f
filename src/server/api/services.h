#pragma once

#include <functional>

#include "server/api/throttle.h"
#include "server/mail.h"
#include "server/store/store.h"

namespace server {

// How a request reaches the game server. Both may be called on any thread.
struct LiveLinks {
    std::function<void(int userID, int instanceID)> removeFromGame;
    std::function<void(int userID, const std::string& device)> disconnect;
};

// What all requests share.
struct Services {
    Store& store;
    std::filesystem::path dataDirectory;
    int gamePort = 0;
    int voicePort = 0;
    // The service's address as mails give it, whoever asked for them.
    std::string serviceUrl;
    Mailer mailer;
    LiveLinks links;
    Throttle throttle;
};

}  // namespace server
