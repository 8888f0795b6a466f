#include "server/api/quota.h"

namespace server {

std::optional<Quota::Held> Quota::Take(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    const auto found = byAddress.find(address);
    const uint64_t ofAddress = found == byAddress.end() ? 0 : found->second;
    if (amount > perAddress - ofAddress || amount > total - taken) return std::nullopt;
    taken += amount;
    byAddress[address] = ofAddress + amount;
    return Held(*this, address, amount);
}

void Quota::GiveBack(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    taken -= amount;
    const auto found = byAddress.find(address);
    if ((found->second -= amount) == 0) byAddress.erase(found);
}

}  // namespace server
