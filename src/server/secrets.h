// Everything that must be hard to guess. The program calls sodium_init() first.
#pragma once

#include <string>
#include <string_view>

namespace server {

// 128 random bits as hexadecimal text.
std::string RandomToken();
// Letters and digits that cannot be mistaken for one another.
std::string RandomCode(size_t length);
int RandomInRange(int lowest, int highest);

// A fast hash: for identifiers, which are random, and for recognising files. Not for passwords.
std::string Fingerprint(std::string_view bytes);

// Both take tens of milliseconds, so neither belongs inside a transaction.
std::string HashPassword(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);

}  // namespace server
