/*
 * Answers questions about other users from the maps and lists held by Main::instance, and offers
 * helpers for lists of users and for shortening names. The flags are kept by user id, apart from
 * the member lists, so they outlast a refill of those lists.
 */
#include "social/people.h"

#include "app/main.h"
#include "engine/core/localization.h"

namespace {

constexpr int NUM_DIGIT_PLACES = 6;  // Digits this near to the end of a name stay in its abbreviation.

// Looks up without adding an entry; a user of whom nothing was recorded counts as false.
bool IsSet(const std::map<int, bool>& flags, int userID) {
    const auto found = flags.find(userID);
    return found != flags.end() && found->second;
}

}  // namespace

bool People::UserIsMuted(int userID) { return IsSet(Main::instance->mutedUsers, userID); }
void People::SetUserMuteState(int userID, bool muted) { Main::instance->mutedUsers[userID] = muted; }

bool People::UserIsLocalMuted(int userID) { return IsSet(Main::instance->localMutedUsers, userID); }
void People::SetUserLocalMuteState(int userID, bool muted) { Main::instance->localMutedUsers[userID] = muted; }

bool People::UserIsIgnored(int userID) { return IsSet(Main::instance->ignoredUsers, userID); }
void People::SetUserIgnoreState(int userID, bool ignored) { Main::instance->ignoredUsers[userID] = ignored; }

bool People::UserIsOnline(int userID) { return GetUserInfo(userID, Main::instance->member_info_list) != nullptr; }

// The pointer leads into the given list, so it must not be kept across a change or a sort of that
// list.
const UserInfo* People::GetUserInfo(int userID, const std::vector<UserInfo>& list) {
    const auto found = std::ranges::find(list, userID, &UserInfo::id);
    return found == list.end() ? nullptr : &*found;
}

void People::SortByUsername(std::vector<UserInfo>& list) {
    std::ranges::sort(list, Localization::Precedes, &UserInfo::username);
}

QString People::GetAbbreviation(const QString& name) {
    const std::u32string characters = name.toStdU32String();
    std::u32string abbreviation;
    // Starting from a space makes the first character begin a word.
    char32_t previous = ' ';
    bool taken = false;
    for (size_t i = 0; i < characters.size(); previous = characters[i++]) {
        const char32_t character = characters[i];
        // A change of case also begins a word, as in "McDonald", which gives "MD". The test of
        // taken stops the "c" after the "M" from counting as another change.
        const bool startsWord = previous == ' ' || (!taken && QChar::isUpper(previous) != QChar::isUpper(character));
        // In "A12345678", of nine characters, the digits from index 3 on are kept, which gives
        // "A345678".
        const bool isLateDigit = QChar::isDigit(character) && i + NUM_DIGIT_PLACES >= characters.size();
        taken = character != ' ' && (startsWord || isLateDigit);
        if (taken) abbreviation += character;
    }
    return QString::fromStdU32String(abbreviation);
}
