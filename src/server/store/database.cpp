/*
 * Turns SQLite's error codes into exceptions, with a full disk told apart as DiskFull. A Database
 * opens the connection and sets it up; a Statement compiles one SQL text, takes its parameters, is
 * stepped row by row and finalizes itself. The Statement holds a bare pointer to the connection,
 * so it must be gone before the Database is. Parameters count from 1, columns from 0.
 */
#include "server/store/database.h"

#include <sqlite3.h>

#include <cerrno>
#include <stdexcept>

#include "server/files.h"

namespace server {
namespace {

// `import` and `grant` write to the database while the server runs.
constexpr int BUSY_TIMEOUT_MILLISECONDS = 30'000;

void Check(sqlite3* connection, int result) {
    if (result == SQLITE_OK) return;
    const std::string failure = std::string("database: ") + sqlite3_errmsg(connection);
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xFF is 10, SQLITE_IOERR.
    const bool failedToWrite = (result & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(connection) == ENOSPC;
    if (result == SQLITE_FULL || failedToWrite) {
        throw DiskFull(failure, sqlite3_db_filename(connection, "main"));
    }
    throw std::runtime_error(failure);
}

}  // namespace

Statement::Statement(sqlite3* connection, const std::string& sql)
    : connection(connection), handle(nullptr, sqlite3_finalize) {
    sqlite3_stmt* prepared = nullptr;
    Check(connection, sqlite3_prepare_v2(connection, sql.c_str(), -1, &prepared, nullptr));
    handle.reset(prepared);
}

void Statement::BindInteger(int position, int64_t value) {
    Check(connection, sqlite3_bind_int64(handle.get(), position, value));
}

void Statement::Bind(int position, double value) {
    Check(connection, sqlite3_bind_double(handle.get(), position, value));
}

void Statement::Bind(int position, std::string_view value) {
    // A null pointer would bind NULL instead of an empty text.
    const char* text = value.empty() ? "" : value.data();
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before the
    // statement runs.
    Check(connection, sqlite3_bind_text64(handle.get(), position, text, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

int64_t Statement::ReadInteger(int position) const { return sqlite3_column_int64(handle.get(), position); }

void Statement::Read(int position, double& value) const { value = sqlite3_column_double(handle.get(), position); }

void Statement::Read(int position, std::string& value) const {
    // A NULL column gives a null pointer and 0 bytes, and so reads as an empty string.
    const auto* text = sqlite3_column_text(handle.get(), position);
    value.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(handle.get(), position));
}

bool Statement::Step() {
    const int result = sqlite3_step(handle.get());
    // Neither SQLITE_ROW nor SQLITE_DONE equals SQLITE_OK, so Check would throw on both.
    if (result != SQLITE_ROW && result != SQLITE_DONE) Check(connection, result);
    return result == SQLITE_ROW;
}

Database::Database(const std::filesystem::path& file) : connection(nullptr, sqlite3_close) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(file.c_str(), &opened);
    // A failed open usually still hands back a connection. It is owned before the check, so that a
    // throw closes it.
    connection.reset(opened);
    Check(opened, result);
    // SQLite opens a file that it may not write for reading alone, and refuses each change later.
    if (sqlite3_db_readonly(opened, "main") == 1)
        throw std::runtime_error("cannot write the database " + file.string());
    sqlite3_busy_timeout(opened, BUSY_TIMEOUT_MILLISECONDS);
    // Foreign keys are switched on per connection, and the switch does nothing inside a
    // transaction, so it has to come before the first one.
    RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
}

void Database::RunScript(const std::string& sql) {
    Check(connection.get(), sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, nullptr));
}

// Fails only when SQLite has already rolled back by itself.
void Database::RollBack() noexcept { sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

int Database::LastInsertedID() const { return static_cast<int>(sqlite3_last_insert_rowid(connection.get())); }

int Database::ChangedRows() const { return sqlite3_changes(connection.get()); }

}  // namespace server
