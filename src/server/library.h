// Bringing pictures into the library, from a manifest or from a directory.
#pragma once

#include <span>

#include "server/store/store.h"

namespace server {

struct LibraryEntry {
    std::filesystem::path path;
    std::string title;
    std::string artist;
    std::string licence;
    std::string licenceUrl;
    std::vector<std::string> tags;
};

// Relative paths start at the manifest's directory. Throws if the manifest cannot be read.
std::vector<LibraryEntry> ReadManifest(const std::filesystem::path& manifest);
// The directory's JPEG and PNG files, titled by their names.
std::vector<LibraryEntry> ListPictures(const std::filesystem::path& directory, const std::string& artist,
                                       const std::vector<std::string>& tags);

struct ImportResult {
    int added = 0;
    int unreadable = 0;
};

// Works on a few cores and logs its progress. A picture that the library already has is passed over.
ImportResult ImportPictures(Store& store, const std::filesystem::path& dataDirectory,
                            std::span<const LibraryEntry> entries);

}  // namespace server
