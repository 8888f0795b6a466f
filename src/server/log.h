#pragma once

#include <iostream>
#include <sstream>

namespace server {

// One line on standard error, whole even when threads log at once. Never give it an identifier or a query string.
template <typename... Parts>
void Log(const Parts&... parts) {
    std::ostringstream line;
    (line << ... << parts) << '\n';
    std::cerr << line.str();
}

}  // namespace server
