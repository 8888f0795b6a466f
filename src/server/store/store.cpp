/*
 * Brings the database to the current schema and gives out exclusive access to it. Store opens the
 * file and runs the missing schema steps inside a Transaction of its own. Every Transaction holds
 * the store's mutex and an open SQLite transaction from its constructor to its end, and the
 * queries in the other sources run as its methods. Work lasts only if Commit is called; leaving
 * the scope without it, by a return or an exception, undoes everything.
 */
#include "server/store/store.h"

#include <chrono>
#include <stdexcept>

namespace server {
namespace {

// Step n takes a database from schema n to schema n + 1. A step that has shipped never changes.
constexpr const char* SCHEMA_STEPS[] = {R"(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    email TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '',
    temporary_password_hash TEXT NOT NULL DEFAULT '',
    temporary_password_expiry INTEGER NOT NULL DEFAULT 0,
    admin INTEGER NOT NULL DEFAULT 0,
    custom_username INTEGER NOT NULL DEFAULT 0,
    tutorial_completed INTEGER NOT NULL DEFAULT 0,
    terms_accepted INTEGER NOT NULL DEFAULT 0,
    rotate_pieces INTEGER NOT NULL DEFAULT 0,
    allow_auto_sort INTEGER NOT NULL DEFAULT 1,
    show_box INTEGER NOT NULL DEFAULT 1,
    next_open_puzzle_allowed_time INTEGER NOT NULL DEFAULT 0,
    creation_time INTEGER NOT NULL);
CREATE TABLE devices (
    hash TEXT PRIMARY KEY,
    owner INTEGER NOT NULL REFERENCES users,
    session INTEGER NOT NULL REFERENCES users);
CREATE TABLE accounts (hash TEXT PRIMARY KEY, user INTEGER NOT NULL REFERENCES users);
CREATE TABLE friends (
    user INTEGER NOT NULL REFERENCES users,
    friend INTEGER NOT NULL REFERENCES users,
    PRIMARY KEY (user, friend));
CREATE TABLE counters (
    user INTEGER NOT NULL REFERENCES users,
    counter INTEGER NOT NULL,
    month INTEGER NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (user, counter, month));

CREATE TABLE library (version INTEGER NOT NULL, week INTEGER NOT NULL);
INSERT INTO library VALUES (1, 0);
CREATE TABLE tags (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE puzzles (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    artist TEXT NOT NULL,
    description TEXT NOT NULL,
    link_text TEXT NOT NULL,
    link_url TEXT NOT NULL,
    creation_time INTEGER NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    removed INTEGER NOT NULL DEFAULT 0,
    creator INTEGER NOT NULL,
    fingerprint TEXT NOT NULL);
CREATE INDEX puzzles_by_creator ON puzzles (creator);
CREATE TABLE puzzle_tags (
    puzzle INTEGER NOT NULL REFERENCES puzzles,
    tag INTEGER NOT NULL REFERENCES tags,
    PRIMARY KEY (puzzle, tag));

CREATE TABLE instances (
    id INTEGER PRIMARY KEY,
    puzzle INTEGER NOT NULL REFERENCES puzzles,
    host INTEGER NOT NULL REFERENCES users,
    join_code TEXT NOT NULL UNIQUE COLLATE NOCASE,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    rotate_pieces INTEGER NOT NULL,
    allow_auto_sort INTEGER NOT NULL,
    show_box INTEGER NOT NULL,
    open INTEGER NOT NULL,
    creation_time INTEGER NOT NULL,
    last_played_time INTEGER NOT NULL,
    completion_time INTEGER NOT NULL DEFAULT 0,
    time_elapsed REAL NOT NULL DEFAULT 0,
    num_pieces_placed INTEGER NOT NULL DEFAULT 0,
    num_moves_made INTEGER NOT NULL DEFAULT 0,
    num_connections_made INTEGER NOT NULL DEFAULT 0,
    state_time INTEGER NOT NULL DEFAULT 0);
CREATE INDEX instances_by_puzzle ON instances (puzzle, creation_time);
CREATE TABLE board_states (instance INTEGER PRIMARY KEY REFERENCES instances, state TEXT NOT NULL);
CREATE TABLE roles (
    instance INTEGER NOT NULL REFERENCES instances,
    user INTEGER NOT NULL REFERENCES users,
    role INTEGER NOT NULL,
    hidden INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (instance, user));
CREATE INDEX roles_by_user ON roles (user);
CREATE TABLE connections (
    instance INTEGER NOT NULL REFERENCES instances,
    user INTEGER NOT NULL REFERENCES users,
    value INTEGER NOT NULL,
    PRIMARY KEY (instance, user));

CREATE TABLE workshops (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    host INTEGER NOT NULL REFERENCES users,
    join_code TEXT NOT NULL UNIQUE COLLATE NOCASE,
    cur_image_url TEXT NOT NULL DEFAULT '',
    rooms_open INTEGER NOT NULL DEFAULT 0,
    creation_time INTEGER NOT NULL);
CREATE TABLE workshop_members (
    workshop INTEGER NOT NULL REFERENCES workshops,
    user INTEGER NOT NULL REFERENCES users,
    room INTEGER REFERENCES instances,
    PRIMARY KEY (workshop, user));
CREATE INDEX workshop_members_by_user ON workshop_members (user);
CREATE TABLE workshop_images (
    position INTEGER PRIMARY KEY,
    workshop INTEGER NOT NULL REFERENCES workshops,
    url TEXT NOT NULL,
    UNIQUE (workshop, url));
CREATE TABLE workshop_rooms (
    position INTEGER PRIMARY KEY,
    workshop INTEGER NOT NULL REFERENCES workshops,
    instance INTEGER NOT NULL REFERENCES instances,
    UNIQUE (workshop, instance));
)",
                                        R"(
ALTER TABLE instances ADD COLUMN board_bytes INTEGER NOT NULL DEFAULT 0;
UPDATE instances SET board_bytes = (SELECT length(CAST(state AS BLOB)) FROM board_states WHERE instance = id)
    WHERE id IN (SELECT instance FROM board_states);
CREATE INDEX instances_by_host ON instances (host);
)",
                                        // A name's key leaves out the presentation selectors U+FE0E and U+FE0F, as
                                        // NameKey does after folding; of two names that now fall together, the one
                                        // that comes first takes the new key.
                                        R"(
UPDATE OR IGNORE users SET username_key = replace(replace(username_key, char(65038), ''), char(65039), '')
    WHERE instr(username_key, char(65038)) > 0 OR instr(username_key, char(65039)) > 0;
)"};

}  // namespace

// Whole seconds, as the time columns hold them.
Time Now() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

// All missing steps run in one transaction, so a step that fails leaves the file at the schema it
// had. The members are built before the body runs, so the transaction can already use the mutex
// and the connection.
Store::Store(const std::filesystem::path& dataDirectory) : database(dataDirectory / "interlock.db") {
    Transaction transaction(*this);
    // SQLite keeps this number in the file and reports 0 for a new one, so a new database goes
    // through every step.
    const auto schema = database.Value<size_t>("PRAGMA user_version").value();
    // A higher number than there are steps means a schema that this code does not know, so it
    // stops before changing anything.
    if (schema > std::size(SCHEMA_STEPS)) throw std::runtime_error("the database was written by a newer server");
    // A database at schema 1 skips the first step, runs those at index 1 and 2, and ends at 3. One
    // at 3 runs none.
    for (size_t step = schema; step < std::size(SCHEMA_STEPS); ++step) {
        database.RunScript(SCHEMA_STEPS[step]);
        database.RunScript("PRAGMA user_version = " + std::to_string(step + 1));
    }
    transaction.Commit();
}

// The mutex is taken before BEGIN, as the threads share one connection and SQLite does not nest
// transactions. It is not recursive: a thread that opens a second Transaction on the same store
// while the first is alive blocks itself. `now` stays fixed, so all that one transaction writes
// with it bears the same time.
Transaction::Transaction(Store& store, Time now) : now(now), lock(store.mutex), db(store.database) {
    // IMMEDIATE takes the write lock at once. Another process that is writing is waited for here,
    // up to the busy timeout, and not halfway through, after data has been read.
    db.RunScript("BEGIN IMMEDIATE");
}

// The body runs before the members are destroyed, so the rollback happens while the mutex is still
// held.
Transaction::~Transaction() {
    if (!committed) db.RollBack();
}

// Call it last: the mutex stays held until the object ends, but statements run after this are no
// longer part of a transaction and take effect one by one.
void Transaction::Commit() {
    db.RunScript("COMMIT");
    // Set only once COMMIT has succeeded. If that throws, the destructor still rolls back.
    committed = true;
}

}  // namespace server
