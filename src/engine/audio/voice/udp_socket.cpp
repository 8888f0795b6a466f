/*
 * Opens one socket, IPv6 if possible and otherwise IPv4, and remembers the choice in `family` and
 * `dualStack`. AddressOf relies on these to write an address in the form that the socket takes,
 * and Send passes it on unchanged. Received datagrams share a single buffer, so a callback must
 * use or copy the bytes before it returns.
 */
#include "engine/audio/voice/udp_socket.h"

#include <net/if.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "voice_wire/datagram.h"

namespace {

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

UdpSocket::UdpSocket() : buffer(MAX_DATAGRAM_BYTES, '\0') {
    constexpr int TYPE = SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC;
    descriptor = socket(AF_INET6, TYPE, 0);
    if (descriptor >= 0) {
        family = AF_INET6;
        const int no = 0;
        // The system's default for this option varies, so it is set explicitly. If that fails, the
        // socket still serves IPv6, and AddressOf refuses IPv4 addresses.
        dualStack = setsockopt(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no) == 0;
        sockaddr_in6 any{.sin6_family = AF_INET6, .sin6_addr = in6addr_any};
        if (bind(descriptor, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0) return;
        close(descriptor);
    }
    // Where the system has no IPv6 at all.
    family = AF_INET;
    dualStack = false;
    descriptor = socket(AF_INET, TYPE, 0);
    sockaddr_in any{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_ANY)}};
    if (descriptor >= 0 && bind(descriptor, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0) return;
    // Read before close, which may overwrite errno.
    error = SystemError();
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

UdpSocket::~UdpSocket() {
    if (descriptor >= 0) close(descriptor);
}

std::optional<UdpSocket::Address> UdpSocket::AddressOf(const QHostAddress& host, uint16_t port) const {
    Address address;
    bool isIPv4 = false;
    const quint32 ipv4 = host.toIPv4Address(&isIPv4);
    if (isIPv4 && family == AF_INET) {
        auto& to = reinterpret_cast<sockaddr_in&>(address.storage);
        to = {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(ipv4)}};
        address.size = sizeof to;
        return address;
    }
    // An IPv4 address that gets this far meets an IPv6 socket, which reaches it only when
    // dual-stack.
    const bool reachable = isIPv4 ? dualStack : family == AF_INET6 && host.protocol() == QHostAddress::IPv6Protocol;
    if (!reachable) return std::nullopt;
    auto& to = reinterpret_cast<sockaddr_in6&>(address.storage);
    // Zeroes the fields it does not name, so the mapped form below needs only bytes 10 to 15
    // filled in.
    to = {.sin6_family = AF_INET6, .sin6_port = htons(port)};
    if (isIPv4) {
        // Mapped into IPv6: ::ffff:a.b.c.d
        to.sin6_addr.s6_addr[10] = to.sin6_addr.s6_addr[11] = 0xff;
        // toIPv4Address gives the host's byte order; in network order, a lands in byte 12 and d in
        // byte 15.
        const uint32_t bigEndian = htonl(ipv4);
        std::memcpy(&to.sin6_addr.s6_addr[12], &bigEndian, sizeof bigEndian);
    } else {
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&to.sin6_addr, bytes.c, sizeof bytes.c);
        bool numbered = false;
        // A scope may be a number, such as "3", or an interface's name, such as "eth0", which is
        // looked up. It stays 0 when there is none or the name is unknown.
        to.sin6_scope_id = host.scopeId().toUInt(&numbered);
        if (!numbered && !host.scopeId().isEmpty()) to.sin6_scope_id = if_nametoindex(qPrintable(host.scopeId()));
    }
    address.size = sizeof to;
    return address;
}

void UdpSocket::Send(std::string_view datagram, const Address& to) const {
    if (descriptor < 0) return;
    sendto(descriptor, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to.storage),
           to.size);
}

size_t UdpSocket::ReceiveAll(const Receive& receive) {
    size_t count = 0;
    while (descriptor >= 0) {
        Address sender;
        // recvfrom reads this as the room available and overwrites it with the sender's actual
        // size, so it is set anew for each datagram.
        sender.size = sizeof sender.storage;
        const ssize_t size = recvfrom(descriptor, buffer.data(), buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&sender.storage), &sender.size);
        if (size < 0 && errno == EINTR) continue;
        // Nothing more has come, or an earlier datagram could not be delivered: neither leaves any to read.
        if (size < 0) return count;
        // A datagram of zero bytes counts too and is passed on as an empty view.
        ++count;
        receive(std::string_view(buffer.data(), size), sender);
    }
    return count;
}
