#include "server/api/quota.h"

namespace server {

std::optional<Quota::Held> Quota::Take(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    if (!FitsLocked(address, amount)) return std::nullopt;
    taken += amount;
    byAddress[address] += amount;
    return Held(*this, address, amount);
}

bool Quota::HasRoom(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    return FitsLocked(address, amount);
}

bool Quota::FitsLocked(const std::string& address, uint64_t amount) const {
    const auto found = byAddress.find(address);
    const uint64_t ofAddress = found == byAddress.end() ? 0 : found->second;
    return amount <= perAddress - ofAddress && amount <= total - taken;
}

void Quota::GiveBack(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    taken -= amount;
    const auto found = byAddress.find(address);
    if ((found->second -= amount) == 0) byAddress.erase(found);
}

}  // namespace server
