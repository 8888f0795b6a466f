#pragma once

#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class Json;

// A lasting group led by its host, who deals its members into breakout rooms. A room is a puzzle instance.
struct WorkshopInfo {
    static constexpr int NO_ROOM = -1;

    explicit WorkshopInfo(const Json& json);

    // The instance that the member is assigned to, or NO_ROOM.
    int RoomOf(int userID) const;
    void Assign(int userID, int instanceID);
    // Counted from 1; 0 for an instance that is no room.
    int RoomNumber(int instanceID) const;

    int id;  // Also its group's id on the game server.
    QString title;
    int host;
    QString join_code;
    QString cur_image_url;  // Empty or "null" when the lobby shows no picture.
    QStringList image_urls;
    std::vector<int> members;  // Everyone who ever joined, present or not.
    std::vector<int> puzzles;  // The rooms, in the order of their numbers.
    std::map<int, int> room_assignments;
    bool rooms_open;
    int creation_time;
};

// The workshop that the user is in, whether in its lobby or in one of its rooms.
struct OpenWorkshop {
    std::optional<WorkshopInfo> workshop;
};
