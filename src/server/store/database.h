// A thin layer over SQLite. Values reach a statement only as bound parameters, and every failure throws.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Statement {
public:
    Statement(sqlite3* connection, const std::string& sql);

    template <typename... Values>
    void BindAll(const Values&... values) {
        [[maybe_unused]] int position = 0;
        (Bind(++position, values), ...);
    }

    // Moves to the next row and reads its columns in order. False when there is none.
    template <typename... Columns>
    bool Next(Columns&... columns) {
        if (!Step()) return false;
        [[maybe_unused]] int position = 0;
        (Read(position++, columns), ...);
        return true;
    }

private:
    template <typename T>
        requires std::integral<T> || std::is_enum_v<T>
    void Bind(int position, T value) {
        BindInteger(position, static_cast<int64_t>(value));
    }
    void Bind(int position, double value);
    void Bind(int position, std::string_view value);
    void BindInteger(int position, int64_t value);

    template <typename T>
        requires std::integral<T> || std::is_enum_v<T>
    void Read(int position, T& value) const {
        value = static_cast<T>(ReadInteger(position));
    }
    void Read(int position, double& value) const;
    void Read(int position, std::string& value) const;
    int64_t ReadInteger(int position) const;

    bool Step();

    sqlite3* connection;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle;
};

class Database {
public:
    explicit Database(const std::filesystem::path& file);

    // Runs several statements that take no parameters.
    void RunScript(const std::string& sql);
    void RollBack() noexcept;

    template <typename... Values>
    Statement Query(const std::string& sql, const Values&... values) {
        Statement statement(connection.get(), sql);
        statement.BindAll(values...);
        return statement;
    }

    // Returns whether any row changed.
    template <typename... Values>
    bool Run(const std::string& sql, const Values&... values) {
        Query(sql, values...).Next();
        return ChangedRows() > 0;
    }

    // The first column of every row.
    template <typename T, typename... Values>
    std::vector<T> Column(const std::string& sql, const Values&... values) {
        std::vector<T> column;
        auto rows = Query(sql, values...);
        for (T value{}; rows.Next(value);) column.push_back(value);
        return column;
    }

    // The first column of the first row.
    template <typename T, typename... Values>
    std::optional<T> Value(const std::string& sql, const Values&... values) {
        T value{};
        return Query(sql, values...).Next(value) ? std::optional(std::move(value)) : std::nullopt;
    }

    int LastInsertedID() const;

private:
    int ChangedRows() const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection;
};

}  // namespace server
