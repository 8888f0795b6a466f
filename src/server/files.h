#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::optional<std::string> LoadFile(const std::filesystem::path& path);
// Replaces the file as a whole or not at all, making its directory if need be. Throws on failure.
void SaveFile(const std::filesystem::path& path, std::string_view bytes);
// Saves a new file for the host to read, named so that a listing is in order of time.
void SaveDatedFile(const std::filesystem::path& directory, std::string_view extension, std::string_view bytes);

}  // namespace server
