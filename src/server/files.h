#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

// A write that failed for want of room on the disk.
struct DiskFull : std::runtime_error {
    DiskFull(const std::string& failure, std::filesystem::path where)
        : std::runtime_error(failure), where(std::move(where)) {}

    // The file or the directory that cannot grow.
    std::filesystem::path where;
};

std::optional<std::string> LoadFile(const std::filesystem::path& path);
// Replaces the file as a whole or not at all, making its directory if need be. Throws on failure, DiskFull when the
// disk lacks the room.
void SaveFile(const std::filesystem::path& path, std::string_view bytes);
// Saves a new file for the host to read, named so that a listing is in order of time.
void SaveDatedFile(const std::filesystem::path& directory, std::string_view extension, std::string_view bytes);

}  // namespace server
