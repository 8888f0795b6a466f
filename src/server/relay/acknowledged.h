#pragma once

#include <cstdint>
#include <optional>

namespace server {

// How many bytes sent on a TCP connection the other machine has acknowledged, as the kernel counts them.
std::optional<uint64_t> AcknowledgedBytes(int descriptor);

}  // namespace server
