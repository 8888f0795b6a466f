// What the account's forms accept. Lengths count UTF-16 code units.
#pragma once

#include <QString>

inline constexpr int MAX_USERNAME_LENGTH = 20;

bool IsValidEmail(const QString& address);
bool HasPasswordLength(const QString& password);
// Without white space at its ends, and with no two blanks in a row.
QString CleanUsername(const QString& typed);
