// Played copies of puzzles: who has which role in them, how far they are, and their saved boards.
#include "server/store/store.h"

namespace server {

// Both times are set to the transaction's `now`; the ones in `instance` are ignored, as are its
// lists of users. Only the host gets a role here.
int Transaction::CreateInstance(const Instance& instance) {
    db.Run(
        "INSERT INTO instances (puzzle, host, join_code, width, height, rotate_pieces, allow_auto_sort, show_box, open,"
        " creation_time, last_played_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        instance.puzzle_id, instance.host, instance.join_code, instance.width, instance.height,
        instance.options.rotate_pieces, instance.options.allow_auto_sort, instance.options.show_box, instance.open, now,
        now);
    // Has to be read before SetRole, whose insert into `roles` would replace the last inserted id.
    const int id = db.LastInsertedID();
    SetRole(id, instance.host, Role::Player);
    return id;
}

// Puts an instance together from three tables: its own row, the roles and the connections per
// member. Nullopt when the id is unknown.
std::optional<Instance> Transaction::FindInstance(int id) {
    auto row = db.Query(
        "SELECT id, puzzle, host, join_code, width, height, rotate_pieces, allow_auto_sort, show_box, open,"
        " creation_time, last_played_time, completion_time, time_elapsed, num_pieces_placed, num_moves_made,"
        " num_connections_made, state_time FROM instances WHERE id = ?",
        id);
    Instance instance;
    if (!row.Next(instance.id, instance.puzzle_id, instance.host, instance.join_code, instance.width, instance.height,
                  instance.options.rotate_pieces, instance.options.allow_auto_sort, instance.options.show_box,
                  instance.open, instance.creation_time, instance.last_played_time, instance.completion_time,
                  instance.time_elapsed, instance.num_pieces_placed, instance.num_moves_made,
                  instance.num_connections_made, instance.state_time)) {
        return std::nullopt;
    }

    // A user has one row per instance, so no one is in two of the lists. The order is that in
    // which users first got a role: a guest who turns from Invited to Player keeps the old row and
    // its place.
    const auto usersWith = [&](Role role) {
        return db.Column<int>("SELECT user FROM roles WHERE instance = ? AND role = ? ORDER BY rowid", id, role);
    };
    instance.players = usersWith(Role::Player);
    instance.invited = usersWith(Role::Invited);
    instance.blocked = usersWith(Role::Blocked);

    auto connections = db.Query("SELECT user, value FROM connections WHERE instance = ?", id);
    for (int user = 0, value = 0; connections.Next(user, value);) instance.num_connections_made_by_member[user] = value;
    return instance;
}

// The column compares without regard to ASCII case, so "abcd" finds "ABCD". An unknown code
// becomes NO_ID, which matches no row because SQLite numbers these rows from 1.
std::optional<Instance> Transaction::FindInstanceByCode(const std::string& code) {
    return FindInstance(db.Value<int>("SELECT id FROM instances WHERE join_code = ?", code).value_or(NO_ID));
}

// Hidden instances are included; HiddenInstances tells which they are.
std::vector<Instance> Transaction::InstancesOf(int userID, Role role) {
    return Instances(
        db.Column<int>("SELECT instance FROM roles WHERE user = ? AND role = ? ORDER BY instance", userID, role));
}

// Unfinished open instances, the last played first. Those that the user already plays are
// included; only a block keeps one out.
std::vector<Instance> Transaction::OpenInstancesFor(int userID, int limit) {
    return Instances(
        db.Column<int>("SELECT id FROM instances WHERE open AND completion_time = 0"
                       " AND id NOT IN (SELECT instance FROM roles WHERE user = ? AND role = ?)"
                       " ORDER BY last_played_time DESC, id DESC LIMIT ?",
                       userID, Role::Blocked, limit));
}

// Keeps the order of `ids`. Each id must exist, or value() throws; the callers read them in the
// same transaction, so none can vanish in between.
std::vector<Instance> Transaction::Instances(const std::vector<int>& ids) {
    std::vector<Instance> instances;
    for (const int id : ids) instances.push_back(FindInstance(id).value());
    return instances;
}

// Outsider is never stored: having no row means it. Any other role replaces the old one and also
// brings a hidden instance back into view.
void Transaction::SetRole(int instanceID, int userID, Role role) {
    if (role == Role::Outsider) {
        db.Run("DELETE FROM roles WHERE instance = ? AND user = ?", instanceID, userID);
    } else {
        db.Run("INSERT INTO roles VALUES (?1, ?2, ?3, 0) ON CONFLICT DO UPDATE SET role = ?3, hidden = 0", instanceID,
               userID, role);
    }
}

// Changes nothing for a user without a role in the instance.
void Transaction::HideInstance(int instanceID, int userID) {
    db.Run("UPDATE roles SET hidden = 1 WHERE instance = ? AND user = ?", instanceID, userID);
}

std::vector<int> Transaction::HiddenInstances(int userID) {
    return db.Column<int>("SELECT instance FROM roles WHERE user = ? AND hidden ORDER BY instance", userID);
}

// Writes totals, not increments, so saving the same instance twice does no harm. Options, roles
// and `open` are not touched.
void Transaction::UpdateProgress(const Instance& instance) {
    db.Run(
        "UPDATE instances SET last_played_time = ?, completion_time = ?, time_elapsed = ?, num_pieces_placed = ?,"
        " num_moves_made = ?, num_connections_made = ?, state_time = ? WHERE id = ?",
        instance.last_played_time, instance.completion_time, instance.time_elapsed, instance.num_pieces_placed,
        instance.num_moves_made, instance.num_connections_made, instance.state_time, instance.id);
    // Members missing from the map keep the value they have in the table.
    for (const auto& [user, value] : instance.num_connections_made_by_member) {
        db.Run("INSERT OR REPLACE INTO connections VALUES (?, ?, ?)", instance.id, user, value);
    }
}

std::string Transaction::BoardState(int instanceID) {
    return db.Value<std::string>("SELECT state FROM board_states WHERE instance = ?", instanceID).value_or("");
}

// Both writes belong together: `board_bytes` repeats the size of the state in bytes, so that the
// sizes can be summed without reading the boards.
void Transaction::SetBoardState(int instanceID, const std::string& state) {
    db.Run("INSERT OR REPLACE INTO board_states VALUES (?, ?)", instanceID, state);
    db.Run("UPDATE instances SET board_bytes = ? WHERE id = ?", static_cast<int64_t>(state.size()), instanceID);
}

int64_t Transaction::BoardBytes(int instanceID) {
    return db.Value<int64_t>("SELECT board_bytes FROM instances WHERE id = ?", instanceID).value_or(0);
}

// sum() over no rows is NULL, hence the coalesce. If a host's boards take 100, 250 and 40 bytes,
// the answer for the last one is 350.
int64_t Transaction::BoardBytesBeside(const Instance& instance) {
    return db
        .Value<int64_t>("SELECT coalesce(sum(board_bytes), 0) FROM instances WHERE host = ? AND id != ?", instance.host,
                        instance.id)
        .value();
}

}  // namespace server
