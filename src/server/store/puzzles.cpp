// The library, its tags and the custom puzzles.
#include "server/store/store.h"

namespace server {
namespace {

constexpr Time DAY = 24 * 60 * 60;
constexpr Time WEEK = 7 * DAY;
// 1 January 1970 was a Thursday, so the first Monday came four days later.
constexpr Time FIRST_MONDAY = 4 * DAY;

// Goes back to Monday 00:00 UTC, for times from FIRST_MONDAY on. Counted in days, 10 gives 10 -
// (10 - 4) % 7 = 4, while 11 is itself a Monday and stays 11.
Time StartOfWeek(Time time) { return time - (time - FIRST_MONDAY) % WEEK; }

}  // namespace

// May write although it reads like a query, so the caller has to commit for the new version to
// last. Within one week only the first committed call raises it.
int Transaction::LibraryVersion() {
    // A new week changes every puzzle's popularity, which the clients cache with the library.
    db.Run("UPDATE library SET version = version + 1, week = ?1 WHERE week <> ?1", StartOfWeek(now));
    return db.Value<int>("SELECT version FROM library").value();
}

void Transaction::RaiseLibraryVersion() { db.Run("UPDATE library SET version = version + 1"); }

std::vector<std::string> Transaction::Tags() { return db.Column<std::string>("SELECT name FROM tags ORDER BY id"); }

// The id is looked up by name because an ignored insert leaves the last inserted id as it was.
int Transaction::FindOrAddTag(const std::string& name) {
    db.Run("INSERT OR IGNORE INTO tags (name) VALUES (?)", name);
    return db.Value<int>("SELECT id FROM tags WHERE name = ?", name).value();
}

// A removed puzzle still counts, since its row and fingerprint stay.
bool Transaction::LibraryHasPicture(const std::string& fingerprint) {
    return db.Value<int>("SELECT id FROM puzzles WHERE fingerprint = ?", fingerprint).has_value();
}

// Removed puzzles count too, so their ids are not given out again. Ids 1, 2 and 5 lead to 6, and
// an empty library to 1.
int Transaction::NextLibraryID() {
    return db.Value<int>("SELECT ifnull(max(id), 0) + 1 FROM puzzles WHERE creator = ?", NO_ID).value();
}

// The caller chooses the id, and one that is taken makes the insert throw. The tags must exist
// already; a tag listed twice is stored once.
void Transaction::AddPuzzle(const Puzzle& puzzle, const std::string& fingerprint) {
    db.Run(
        "INSERT INTO puzzles (id, title, artist, description, link_text, link_url, creation_time, width, height,"
        " creator, fingerprint) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        puzzle.id, puzzle.title, puzzle.artist, puzzle.description, puzzle.link_text, puzzle.link_url,
        puzzle.creation_time, puzzle.width, puzzle.height, puzzle.custom_creator_id, fingerprint);
    for (const int tag : puzzle.tags) db.Run("INSERT OR IGNORE INTO puzzle_tags VALUES (?, ?)", puzzle.id, tag);
}

// The row is only marked, because instances refer to it. FindPuzzle and Library still return it,
// with `removed` set.
void Transaction::RemovePuzzle(int id) { db.Run("UPDATE puzzles SET removed = 1 WHERE id = ?", id); }

// Popularity is not stored but counted on each call: the instances created since this week's
// Monday, and those created in the week before it.
std::optional<Puzzle> Transaction::FindPuzzle(int id) {
    auto row = db.Query(
        "SELECT id, title, artist, description, link_text, link_url, creation_time, width, height, removed, creator,"
        " (SELECT count(*) FROM instances WHERE puzzle = ?1 AND creation_time >= ?2),"
        " (SELECT count(*) FROM instances WHERE puzzle = ?1 AND creation_time >= ?3 AND creation_time < ?2)"
        " FROM puzzles WHERE id = ?1",
        id, StartOfWeek(now), StartOfWeek(now) - WEEK);
    Puzzle puzzle;
    if (!row.Next(puzzle.id, puzzle.title, puzzle.artist, puzzle.description, puzzle.link_text, puzzle.link_url,
                  puzzle.creation_time, puzzle.width, puzzle.height, puzzle.removed, puzzle.custom_creator_id,
                  puzzle.cur_popularity, puzzle.prev_popularity)) {
        return std::nullopt;
    }
    puzzle.tags = db.Column<int>("SELECT tag FROM puzzle_tags WHERE puzzle = ? ORDER BY tag", id);
    return puzzle;
}

std::vector<Puzzle> Transaction::Library() {
    return Puzzles(db.Column<int>("SELECT id FROM puzzles WHERE creator = ? ORDER BY id", NO_ID));
}

// Inside the subquery `id` is that of the instance, outside it that of the puzzle. A puzzle that
// qualifies in both ways is still listed once.
std::vector<Puzzle> Transaction::CustomPuzzlesKnownTo(int userID) {
    return Puzzles(db.Column<int>(
        "SELECT id FROM puzzles WHERE creator <> ?1 AND NOT removed AND (creator = ?2 OR id IN"
        " (SELECT puzzle FROM instances JOIN roles ON instance = id WHERE user = ?2 AND role IN (?3, ?4)))"
        " ORDER BY creation_time",
        NO_ID, userID, Role::Player, Role::Invited));
}

// Throws if an id is unknown, so the ids have to come from the same transaction.
std::vector<Puzzle> Transaction::Puzzles(const std::vector<int>& ids) {
    std::vector<Puzzle> puzzles;
    for (const int id : ids) puzzles.push_back(FindPuzzle(id).value());
    return puzzles;
}

}  // namespace server
