// What the server's shares and throttles count as one client.
//
// An IPv4 address is one machine, or one network behind a router. An IPv6 line is given a network of at least 64 bits,
// so one machine may choose among countless addresses: counting each on its own would give it a share for each.
#pragma once

#include <asio/ip/address.hpp>
#include <string>

namespace server {

// The address itself for IPv4 (also when it comes mapped into IPv6), else its network of 64 bits, as "2001:db8::/64".
std::string Origin(const asio::ip::address& address);
// The same for an address written out; text that is no address stays as it is.
std::string Origin(const std::string& address);

}  // namespace server
