// The voice link's socket on loopback, in both families.
#include "engine/audio/voice/udp_socket.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <string>
#include <vector>

namespace {

uint16_t PortOf(const UdpSocket& socket) {
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    getsockname(socket.Descriptor(), reinterpret_cast<sockaddr*>(&bound), &size);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

// The first `count` datagrams that `to` receives, and who sent the last.
std::pair<std::vector<std::string>, UdpSocket::Address> Arrivals(UdpSocket& to, size_t count) {
    std::pair<std::vector<std::string>, UdpSocket::Address> arrivals;
    for (int attempt = 0; attempt < 200 && arrivals.first.size() < count; ++attempt) {
        if (attempt > 0) usleep(5000);
        to.ReceiveAll([&](std::string_view datagram, const UdpSocket::Address& sender) {
            arrivals.first.emplace_back(datagram);
            arrivals.second = sender;
        });
    }
    return arrivals;
}

TEST(UdpSocket, ReachesLoopbackByEitherFamilyAndAnswersTheSender) {
    UdpSocket relay;
    UdpSocket client;
    ASSERT_TRUE(relay.IsOpen() && client.IsOpen()) << relay.Error().toStdString();
    // It never waits: with nothing come, reading returns at once.
    EXPECT_EQ(client.ReceiveAll([](auto, auto&) { FAIL(); }), 0u);

    for (const std::string host : {"127.0.0.1", "::ffff:127.0.0.1", "::1"}) {
        const auto address = client.AddressOf(QHostAddress(QString::fromStdString(host)), PortOf(relay));
        // A system without IPv6 has no way to its loopback.
        if (!address && host == "::1") continue;
        ASSERT_TRUE(address) << host;
        client.Send("hello " + host, *address);
        client.Send("and more", *address);
        const auto [arrived, sender] = Arrivals(relay, 2);
        EXPECT_EQ(arrived, (std::vector<std::string>{"hello " + host, "and more"})) << host;

        relay.Send("answer", sender);
        EXPECT_EQ(Arrivals(client, 1).first, std::vector<std::string>{"answer"}) << host;
    }
}

}  // namespace
