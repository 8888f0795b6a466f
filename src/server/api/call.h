// One request, as an endpoint sees it: checked fields, the user who is asking, and a transaction.
#pragma once

#include <limits>

#include "server/api/services.h"
#include "server/pictures.h"

namespace server {

// Thrown to end a request. Its transaction is rolled back, and the code is the reply's "message".
struct Refusal {
    const char* code;
};

inline constexpr const char* BAD_REQUEST = "bad_request";
inline constexpr const char* NOT_ALLOWED = "not_allowed";
inline constexpr const char* TOO_MANY_ATTEMPTS = "too_many_attempts";

inline void Require(bool condition, const char* code) {
    if (!condition) throw Refusal{code};
}

template <typename T>
T Found(std::optional<T> value, const char* code) {
    Require(value.has_value(), code);
    return std::move(*value);
}

struct Request {
    // From the query, a form or a multipart body alike.
    std::map<std::string, std::string, std::less<>> fields;
    std::string address;
    // The service as this client reaches it.
    std::string baseUrl;
    std::string host;
};

class Call {
public:
    Call(Services& services, const Request& request) : services(services), request(request) {}

    // A field that is missing, malformed or out of bounds refuses the request.
    int Int(std::string_view name, int lowest = std::numeric_limits<int>::min(),
            int highest = std::numeric_limits<int>::max()) const;
    double Decimal(std::string_view name, double lowest, double highest) const;
    bool Flag(std::string_view name) const { return Int(name, 0, 1) == 1; }
    std::string Text(std::string_view name, size_t minCharacters, size_t maxCharacters) const;
    std::string EmailAddress(std::string_view name) const;
    // Unchecked, and empty when missing.
    std::string_view Bytes(std::string_view name) const;
    // Decoded without the store.
    Picture UploadedPicture();

    // Sets user, device and account, or refuses an unknown device.
    void Identify(std::string_view deviceField = "unique_id");

    // The request's transaction, which begins on first use and is committed before the reply is sent.
    Transaction& Db();
    // For an endpoint that has something to do once its change is safe.
    void Commit();

    // Lets other requests use the store during slow work. It must come before the first write, and whatever was read
    // before it must be read again; `user` is.
    template <typename Work>
    auto WithoutStore(Work work) {
        transaction.reset();
        auto result = work();
        Identify();
        return result;
    }

    // Passwords and join codes are guessed through these two.
    void AllowGuess() const;
    void RequireRightGuess(bool right, const char* code) const;

    // A password hash costs tens of milliseconds of a core and 19 MiB, so an address may ask for only so many.
    template <typename Work>
    auto Hashing(Work work) {
        Admit({{PASSWORD_HASHES, request.address}});
        return WithoutStore(work);
    }
    // Refuses a new device's user when the asking address has made too many.
    void AllowNewUser() const;
    // Refuses the mail when the account that it concerns, its recipient or the asking address has had too many.
    void AllowMail(int accountID, std::string_view recipient) const;
    // Refuses a message to the host when its sender, or everybody, has sent too many or too much of them.
    void AllowFeedback(size_t bytes) const;
    // Tells the host, and refuses with too_many_attempts.
    [[noreturn]] void RefuseAsThrottled(std::string_view limit) const;

    Services& services;
    const Request& request;
    User user;
    std::string device;   // hashed
    std::string account;  // hashed

private:
    void Admit(std::initializer_list<Throttle::Count> counts) const;

    std::optional<Transaction> transaction;
};

}  // namespace server
