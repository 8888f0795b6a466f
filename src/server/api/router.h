// From an endpoint's name to its reply. Knows nothing of sockets.
#pragma once

#include "server/api/call.h"

namespace server {

struct Reply {
    int status;
    std::string json;
};

inline constexpr size_t MAX_PICTURE_BODY_BYTES = 24 << 20;
inline constexpr size_t MAX_FORM_BODY_BYTES = 2 << 20;

size_t MaxBodyBytes(std::string_view endpoint);
Reply Answer(Services& services, std::string_view endpoint, const Request& request);
Reply RefusalReply(int status, const char* code);

}  // namespace server
