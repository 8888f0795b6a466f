#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A blocking TCP connection to a loopback port. A wait that lasts a minute throws.
class RawSocket {
public:
    // From another loopback address, such as "127.0.0.2", the server takes it for another machine.
    explicit RawSocket(int port, const char* from = nullptr);
    RawSocket(const RawSocket&) = delete;
    ~RawSocket();

    // False once the other side has closed.
    bool Write(std::string_view bytes) const;
    // What comes before the terminator; nothing if the connection ends first.
    std::optional<std::string> ReadUntil(std::string_view terminator);
    // Whether something has come, or the other side has closed, within that time.
    bool HasInput(std::chrono::milliseconds wait = {}) const;
    // Hands the connection over to the caller.
    int Release();

private:
    int descriptor;
    std::string input;
};
