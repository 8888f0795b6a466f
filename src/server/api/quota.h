// Shares out something, such as open connections or bytes of bodies in flight, of which one address may hold a part
// and all addresses together a whole.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace server {

class Quota {
public:
    explicit Quota(uint64_t perAddress, uint64_t total = std::numeric_limits<uint64_t>::max())
        : perAddress(perAddress), total(total) {}

    // Given back when it is destroyed.
    class Held {
    public:
        Held(Quota& quota, std::string address, uint64_t amount)
            : quota(&quota), address(std::move(address)), amount(amount) {}
        Held(Held&& other) noexcept
            : quota(std::exchange(other.quota, nullptr)), address(std::move(other.address)), amount(other.amount) {}
        Held& operator=(Held&&) = delete;
        ~Held() {
            if (quota) quota->GiveBack(address, amount);
        }

    private:
        Quota* quota;
        std::string address;
        uint64_t amount;
    };

    // Nothing when the address, or everybody, would hold more than allowed.
    std::optional<Held> Take(const std::string& address, uint64_t amount);
    // Whether that much could be taken now.
    bool HasRoom(const std::string& address, uint64_t amount);
    // How much more of the whole would have to be given back for that much to be taken now; nothing when the
    // address's own share would be exceeded.
    std::optional<uint64_t> Lacking(const std::string& address, uint64_t amount);
    uint64_t HeldBy(const std::string& address);

private:
    bool FitsLocked(const std::string& address, uint64_t amount) const;
    uint64_t HeldByLocked(const std::string& address) const;
    void GiveBack(const std::string& address, uint64_t amount);

    const uint64_t perAddress;
    const uint64_t total;
    std::mutex mutex;
    uint64_t taken = 0;
    std::map<std::string, uint64_t, std::less<>> byAddress;
};

}  // namespace server
