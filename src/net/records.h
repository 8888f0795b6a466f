// What the service says of puzzles, of the instances of them that are played, and of workshops.
#pragma once

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class Json;

// A map that keeps its entries in the order in which they were added.
using NumberMap = std::vector<std::pair<int, int>>;

// A puzzle of the library, or a custom one.
struct PuzzleInfo {
    static constexpr int NOBODY = -1;

    PuzzleInfo() = default;
    explicit PuzzleInfo(const Json& json);

    void CopyFrom(const PuzzleInfo& other) { *this = other; }
    bool IsInLibrary() const { return custom_creator_id == NOBODY; }
    // Width over height. A puzzle without a size counts as square.
    float AspectRatio() const;

    int id = 0;
    QString title;
    QString artist;
    QString description;
    QString short_description;
    QString link_text;
    QString link_url;
    int owner_id = NOBODY;
    std::vector<int> tags;
    double creation_time = 0;
    double activation_time = 0;  // When it entered the library.
    int width = 0;               // Of the picture, in pixels.
    int height = 0;
    bool retired = false;  // No longer offered for new play.
    bool removed = false;  // Withdrawn, along with its instances.
    int custom_creator_id = NOBODY;
    int image_version = 0;
    int cur_popularity = 0;
    int prev_popularity = 0;
};

// One played copy of a puzzle. Its id is also its game's id on the game server.
struct PuzzleInstanceInfo {
    PuzzleInstanceInfo() = default;
    explicit PuzzleInstanceInfo(const Json& json);

    // Takes everything but num_connections_made_by_member.
    void CopyFrom(const PuzzleInstanceInfo& other);

    int NumPieces() const;
    // One for every pair of neighbouring pieces.
    int NumConnections() const;
    bool IsCompleted() const { return completion_time > 0; }
    int ConnectionsMadeBy(int userID) const;
    void CreditConnections(int userID, int count);
    int LastActivity() const { return std::max(creation_time, last_played_time); }

    int id = 0;
    int puzzle_id = 0;
    int host = 0;
    QString join_code;
    std::vector<int> players;
    std::vector<int> invited;
    std::vector<int> blocked;
    int width = 0;  // In pieces.
    int height = 0;
    bool rotate_pieces = false;
    bool allow_auto_sort = false;
    bool show_box = false;
    bool open = false;  // Anyone may join.
    int creation_time = 0;
    int last_played_time = 0;
    int completion_time = 0;
    double time_elapsed = 0;
    int num_pieces_placed = 0;
    int num_moves_made = 0;
    int num_connections_made = 0;
    NumberMap num_connections_made_by_member;
    QString state;  // The board as last saved to the service; may be empty.
    double state_time = 0;
};

// An entry of the user's list of workshops.
struct WorkshopRecord {
    explicit WorkshopRecord(const Json& json);
    WorkshopRecord(int id, QString title, int host, int creation_time);

    int id;
    QString title;
    int host;
    int creation_time;
};

// Lists, rows and the open puzzle share these records, and see each other's changes.
using PuzzlePtr = std::shared_ptr<PuzzleInfo>;
using InstancePtr = std::shared_ptr<PuzzleInstanceInfo>;

QStringList ReadStringArray(const Json& json);
// An object whose keys and values are numbers. The first that is none ends the reading.
NumberMap ReadIntIntDictionary(const Json& json);
