#pragma once

#include <QString>
#include <algorithm>
#include <map>
#include <vector>

struct UserInfo {
    int id = 0;
    QString username;
    bool online = false;
};

// What is known of other users, by their ids. A mute or an ignore lasts until it is changed or the app ends.
struct People {
    static bool UserIsMuted(int userID);
    static void SetUserMuteState(int userID, bool muted);
    // The user neither hears them nor reads their chat lines.
    static bool UserIsLocalMuted(int userID);
    static void SetUserLocalMuteState(int userID, bool muted);
    // What they do on the board is not replayed.
    static bool UserIsIgnored(int userID);
    static void SetUserIgnoreState(int userID, bool ignored);
    // Whether they are in the open puzzle now.
    static bool UserIsOnline(int userID);

    bool IsFriend(int userID) const { return std::ranges::count(friends, userID) > 0; }

    // Null if the list does not hold them.
    static const UserInfo* GetUserInfo(int userID, const std::vector<UserInfo>& list);
    static void SortByUsername(std::vector<UserInfo>& list);
    // The first letter of each word and the last digits: "JS" for John Smith, "P123" for Player123.
    static QString GetAbbreviation(const QString& name);

    std::vector<int> friends;

    std::vector<UserInfo> member_info_list;  // Of the open puzzle.
    std::vector<UserInfo> workshop_member_info_list;

    std::map<int, bool> mutedUsers;  // Who has muted their own microphone.
    std::map<int, bool> localMutedUsers;
    std::map<int, bool> ignoredUsers;

    bool chatActive = false;  // The chat panel is open, on the pages that have it.
};
