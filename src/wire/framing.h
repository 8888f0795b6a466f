// How JSON texts are told apart on the game link.
#pragma once

#include <string_view>

// From the app: a byte-order mark once on each connection, then every command followed by a NUL.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
inline constexpr char COMMAND_END = '\0';

// From the server: every message followed by MESSAGE_END and one more byte, which the app ignores.
inline constexpr char MESSAGE_END = '\x03';
inline constexpr std::string_view MESSAGE_TRAILER = "\x03\n";
