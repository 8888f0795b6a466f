// What the store holds. Times are seconds since 1970 (UTC).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server {

using Time = int64_t;

// Stands where there is no user or no room.
constexpr int NO_ID = -1;
// One server is one segment.
constexpr int SEGMENT_ID = 1;

// The defaults equal those of the matching columns in `users`.
struct BoardOptions {
    bool rotate_pieces = false;
    bool allow_auto_sort = true;
    bool show_box = true;
};

struct User {
    int id = 0;
    std::string username;
    std::string email;
    std::string passwordHash;
    std::string temporaryPasswordHash;
    Time temporaryPasswordExpiry = 0;
    bool admin = false;
    bool custom_username = false;
    bool tutorial_completed = false;
    bool terms_accepted = false;
    BoardOptions preferences;
    Time next_open_puzzle_allowed_time = 0;
    Time creation_time = 0;
};

// The values are stored.
enum class Counter { Connections = 0, Completions = 1 };

// One line of a ranking; `value` is the sum over the months asked for.
struct Rank {
    int userID = 0;
    std::string username;
    int value = 0;
};

struct Puzzle {
    int id = 0;
    std::string title;
    std::string artist;
    std::string description;
    std::string link_text;
    std::string link_url;
    // Ids from the `tags` table, in ascending order when loaded.
    std::vector<int> tags;
    Time creation_time = 0;
    int width = 0;
    int height = 0;
    bool removed = false;
    // NO_ID marks a puzzle of the library; any other value is the user who made it.
    int custom_creator_id = NO_ID;
    // This week's and last week's new instances, counted when the puzzle is loaded. AddPuzzle does
    // not store them.
    int cur_popularity = 0;
    int prev_popularity = 0;

    bool IsCustom() const { return custom_creator_id != NO_ID; }
};

// The values are stored.
enum class Role { Outsider = 0, Player = 1, Invited = 2, Blocked = 3 };

struct Instance {
    int id = 0;
    int puzzle_id = 0;
    int host = 0;
    // Unique among instances, without regard to ASCII case.
    std::string join_code;
    std::vector<int> players;
    std::vector<int> invited;
    std::vector<int> blocked;
    int width = 0;
    int height = 0;
    BoardOptions options;
    bool open = false;
    Time creation_time = 0;
    Time last_played_time = 0;
    // 0 while the puzzle is unfinished, which is what IsFinished and the list of open instances go
    // by.
    Time completion_time = 0;
    double time_elapsed = 0;
    int num_pieces_placed = 0;
    int num_moves_made = 0;
    int num_connections_made = 0;
    // Keyed by user id.
    std::map<int, int> num_connections_made_by_member;
    Time state_time = 0;  // 0 until the first save

    // Judges by the lists as they were loaded; a later SetRole does not change them.
    Role RoleOf(int userID) const;
    bool IsFinished() const { return completion_time > 0; }
    int TotalPieces() const { return width * height; }
    // Counts the inner edges of the grid, (width - 1) * height + width * (height - 1). For 4 by 3
    // that is 9 + 8 = 17, and the formula gives 24 - 4 - 3 = 17.
    int TotalConnections() const { return 2 * width * height - width - height; }
};

struct Workshop {
    int id = 0;
    std::string title;
    int host = 0;
    std::string join_code;
    std::string cur_image_url;
    std::vector<std::string> image_urls;
    std::vector<int> members;
    // HasRoom searches this list.
    std::vector<int> puzzles;  // the rooms' instance ids, in room order
    std::map<int, int> room_assignments;
    bool rooms_open = false;
    Time creation_time = 0;

    bool HasMember(int userID) const;
    bool HasRoom(int instanceID) const;
};

}  // namespace server
