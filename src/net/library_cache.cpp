#include "net/library_cache.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"

namespace {

constexpr const char* FILE_NAME = "puzzle_library.json";
constexpr const char* VERSION_KEY = "cached_puzzle_library_version";

void StoreVersion(int version) {
    Preferences::SetInt(VERSION_KEY, version);
    Preferences::Save();
}

void Write(const Json& puzzles, int version) {
    if (const FileResult written = WriteFile(DataPath(FILE_NAME), puzzles.Serialize())) {
        StoreVersion(version);
    } else {
        LogError("Error writing puzzle library file\n", written.error);
    }
}

Json Read() {
    const FileResult file = ReadFile(DataPath(FILE_NAME));
    const Json puzzles = Json::Parse(file.bytes);
    if (puzzles.IsArray() || puzzles.IsObject()) return puzzles;

    if (file) {
        LogError("Error parsing puzzle library file\nIt does not hold a list of puzzles.");
    } else {
        LogError("Error reading puzzle library file\n", file.error);
    }
    StoreVersion(0);
    return {};
}

}  // namespace

int LibraryCache::Version() { return Preferences::GetInt(VERSION_KEY); }

Json LibraryCache::Resolve(const Json& bootstrapReply) {
    const Json puzzles = bootstrapReply["all_puzzles"];
    if (!puzzles.Exists() || puzzles.IsNull()) return Read();
    Write(puzzles, bootstrapReply["puzzle_library_version"].Int());
    return puzzles;
}
