// A loopback address for this process alone, for servers that must be given their port: a port that the system found
// free may be taken by another test before the server takes it, while no other process listens on this address.
#pragma once

#include <unistd.h>

#include <QHostAddress>

// Made of the process's id; 127.0.0.x is left to the clients that the tests bind there.
inline QHostAddress OwnLoopback() {
    constexpr quint32 LAST_BYTES = 254;  // 1 to 254
    constexpr quint32 MIDDLE_BYTES = 256;
    quint32 number = static_cast<quint32>(getpid()) % (1U << 22);
    const quint32 last = 1 + number % LAST_BYTES;
    number /= LAST_BYTES;
    const quint32 middle = number % MIDDLE_BYTES;
    const quint32 first = 1 + number / MIDDLE_BYTES;
    return QHostAddress((127U << 24) | (first << 16) | (middle << 8) | last);
}
