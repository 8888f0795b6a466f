/*
 * Keeps one running total and one sum per address under a single mutex, and grants an amount only
 * if it fits both limits. Take returns a Held, whose destructor calls GiveBack. Methods ending in
 * Locked expect the caller to hold the mutex.
 */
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

std::optional<uint64_t> Quota::Lacking(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    if (amount > perAddress - HeldByLocked(address)) return std::nullopt;
    // With a total of 100, 70 taken and 50 wanted, 30 are free and the answer is 20.
    return amount <= total - taken ? 0 : amount - (total - taken);
}

uint64_t Quota::HeldBy(const std::string& address) {
    const std::scoped_lock guard(mutex);
    return HeldByLocked(address);
}

bool Quota::FitsLocked(const std::string& address, uint64_t amount) const {
    // Compares with what is left, as adding the amount to what is held could overflow.
    return amount <= perAddress - HeldByLocked(address) && amount <= total - taken;
}

uint64_t Quota::HeldByLocked(const std::string& address) const {
    const auto found = byAddress.find(address);
    return found == byAddress.end() ? 0 : found->second;
}

void Quota::GiveBack(const std::string& address, uint64_t amount) {
    const std::scoped_lock guard(mutex);
    taken -= amount;
    const auto found = byAddress.find(address);
    if ((found->second -= amount) == 0) byAddress.erase(found);
}

}  // namespace server
