// Checks on text from outside, all of it UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace server {

// Well-formed UTF-8 without NUL.
bool IsText(std::string_view bytes);
bool HasControlCharacter(std::string_view text);
// One that a user name may not hold, by the rule that the app follows too.
bool HasHiddenCharacter(std::string_view text);
size_t CountCharacters(std::string_view text);
std::string Trim(std::string_view text);
// Equal for texts that differ only in letter case or in how their accents are encoded.
std::string FoldCase(std::string_view text);
// Equal for user names that would pass for each other: by FoldCase, and with or without joiners and presentation
// selectors, which a name may hold where they change nothing that shows.
std::string NameKey(std::string_view name);
// Exactly one mailbox, and nothing that could break out of a mail header.
bool IsEmailAddress(std::string_view text);

}  // namespace server
