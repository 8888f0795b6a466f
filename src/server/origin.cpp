/*
 * Both overloads end in the one for parsed addresses, so a client gets the same key from either
 * form.
 */
#include "server/origin.h"

#include <algorithm>

namespace server {

std::string Origin(const asio::ip::address& address) {
    if (address.is_v4()) return address.to_string();
    const asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    asio::ip::address_v6::bytes_type network = v6.to_bytes();
    // Clearing bytes 8 to 15 makes all hosts of one network give the same text.
    std::fill(network.begin() + 8, network.end(), 0);
    return asio::ip::address_v6(network).to_string() + "/64";
}

std::string Origin(const std::string& address) {
    asio::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(address, error);
    return error ? address : Origin(parsed);
}

}  // namespace server
