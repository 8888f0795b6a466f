#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <QHostAddress>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

// A datagram socket that never blocks, for IPv4 and IPv6 alike. One thread may send while another receives.
class UdpSocket {
public:
    // Where a datagram goes or came from, as the system takes it.
    struct Address {
        sockaddr_storage storage{};
        socklen_t size = 0;
    };
    using Receive = std::function<void(std::string_view datagram, const Address& sender)>;

    // Bound to a port that the system picks. Error() says why when the socket could not be made.
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const { return descriptor >= 0; }
    const QString& Error() const { return error; }
    int Descriptor() const { return descriptor; }

    // Empty when the socket cannot reach such an address: an IPv6 address where the system has only IPv4.
    std::optional<Address> AddressOf(const QHostAddress& host, uint16_t port) const;

    // A datagram that cannot go is lost, as any datagram may be.
    void Send(std::string_view datagram, const Address& to) const;
    // Gives each datagram that has come to `receive`, and says how many there were.
    size_t ReceiveAll(const Receive& receive);

private:
    int descriptor = -1;
    int family = AF_UNSPEC;
    bool dualStack = false;  // an IPv6 socket that reaches IPv4 too
    QString error;
    std::string buffer;
};
