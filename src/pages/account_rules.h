// What the account's forms accept. Lengths count UTF-16 code units.
#pragma once

#include <QString>

inline constexpr int MAX_USERNAME_LENGTH = 20;
// Why a name that holds a hidden character (wire/user_names.h) is refused.
inline constexpr const char* HIDDEN_CHARACTERS_TERM = "Messages/username_invisible_characters";

bool IsValidEmail(const QString& address);
bool HasPasswordLength(const QString& password);
// Without white space at its ends, and with no two blanks in a row.
QString CleanUsername(const QString& typed);
// The service's codes for a name that it will not give; the name field then shows the current name again.
bool IsRefusedName(const QString& code);
