#pragma once

#include <QString>
#include <map>
#include <vector>

struct UserInfo {
    int id = 0;
    QString username;
    bool online = false;
};

// What is known of other users, by their ids.
struct People {
    std::vector<int> friends;

    std::vector<UserInfo> member_info_list;  // Of the open puzzle.
    std::vector<UserInfo> workshop_member_info_list;

    std::map<int, bool> mutedUsers;  // Who has muted their own microphone.
    std::map<int, bool> localMutedUsers;
    std::map<int, bool> ignoredUsers;
};
