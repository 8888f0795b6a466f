/*
 * Fills the puzzle library from picture files. ReadManifest or ListPictures turns a source into
 * entries, and ImportPictures takes these in batches: worker threads read, fingerprint and decode
 * the files, then a single thread stores the results in one transaction per batch. Pictures
 * already known by their fingerprint are passed over, so an import can be repeated.
 */
#include "server/library.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "server/files.h"
#include "server/log.h"
#include "server/pictures.h"
#include "server/secrets.h"
#include "server/text.h"
#include "wire/json.h"

namespace server {
namespace {

constexpr int64_t MAX_IMPORTED_PIXELS = 64'000'000;
// Each decoding holds a whole picture a few times over, up to 1 GiB for the largest (a PNG of 16 bits in four
// channels), so more of them at once would cost memory that a small host lacks.
constexpr unsigned IMPORT_THREADS = 3;
// A batch waits in memory and is committed as one, so an interrupted first start leaves no half library.
constexpr size_t BATCH_SIZE = 64;

// Points into the caller's entries, which must outlive it. An empty picture marks a file that
// could not be used.
struct Candidate {
    const LibraryEntry* entry = nullptr;
    std::string fingerprint;
    std::optional<Picture> picture;
};

Candidate Prepare(const LibraryEntry& entry) {
    // A file that cannot be read counts as empty, so it ends up without a picture and is skipped
    // later instead of stopping the import.
    const std::string file = LoadFile(entry.path).value_or("");
    return {&entry, Fingerprint(file), PreparePicture(file, MAX_IMPORTED_PIXELS)};
}

std::vector<Candidate> PrepareBatch(std::span<const LibraryEntry> entries, size_t first) {
    // The last batch may be shorter: 150 entries make batches of 64, 64 and 22. It has its full
    // size from the start, so workers can fill separate elements without a lock.
    std::vector<Candidate> batch(std::min(BATCH_SIZE, entries.size() - first));
    std::atomic<size_t> next = 0;
    // Starts at first, not 0, because the log counts over all entries and not over the batch.
    std::atomic<size_t> done = first;
    const auto work = [&] {
        // The atomic increment hands each index to just one worker, and a worker ends when the
        // indexes run out.
        for (size_t i = next++; i < batch.size(); i = next++) {
            batch[i] = Prepare(entries[first + i]);
            Log("importing pictures: ", ++done, " of ", entries.size());
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that one
    // worker, and 16 cores become three.
    std::vector<std::future<void>> workers(std::clamp(std::thread::hardware_concurrency(), 1U, IMPORT_THREADS));
    for (auto& worker : workers) worker = std::async(std::launch::async, work);
    // get() rethrows what a worker threw. The futures of std::async wait in their destructors, and
    // they are declared last, so the other workers end before the variables they refer to are
    // gone.
    for (auto& worker : workers) worker.get();
    return batch;
}

// Needs a candidate that has a picture, which ImportPictures checks first.
void AddToLibrary(Transaction& db, const std::filesystem::path& dataDirectory, const Candidate& candidate) {
    const LibraryEntry& entry = *candidate.entry;
    Puzzle puzzle{.id = db.NextLibraryID(),
                  .title = entry.title,
                  .artist = entry.artist,
                  .creation_time = db.now,
                  .width = candidate.picture->width,
                  .height = candidate.picture->height};
    if (!entry.licence.empty()) puzzle.description = "© " + entry.artist + " (" + entry.licence + ")";
    if (!entry.licenceUrl.empty()) {
        puzzle.link_text = entry.licence;
        puzzle.link_url = entry.licenceUrl;
    }
    for (const auto& tag : entry.tags) puzzle.tags.push_back(db.FindOrAddTag(tag));
    SavePuzzlePicture(dataDirectory, puzzle.id, *candidate.picture);
    db.AddPuzzle(puzzle, candidate.fingerprint);
    db.RaiseLibraryVersion();
}

}  // namespace

std::vector<LibraryEntry> ReadManifest(const std::filesystem::path& manifest) {
    const Json pictures = Json::Parse(std::string_view(LoadFile(manifest).value_or("")));
    // A missing manifest reads as empty text and ends here as well.
    if (!pictures.IsArray()) throw std::runtime_error("cannot read a list of pictures from " + manifest.string());

    std::vector<LibraryEntry> entries;
    for (const Json& picture : pictures.Elements()) {
        // Paths are relative to the manifest's own directory; an absolute one is kept as it is,
        // since the path operator then drops the left side.
        LibraryEntry entry{.path = manifest.parent_path() / picture["path"].Utf8(),
                           .title = picture["title"].Utf8(),
                           .artist = picture["artist"].Utf8(),
                           .licence = picture["licence"].Utf8(),
                           .licenceUrl = picture["licence_url"].Utf8()};
        for (const Json& tag : picture["tags"].Elements()) entry.tags.push_back(tag.Utf8());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<LibraryEntry> ListPictures(const std::filesystem::path& directory, const std::string& artist,
                                       const std::vector<std::string>& tags) {
    std::vector<LibraryEntry> entries;
    for (const auto& file : std::filesystem::directory_iterator(directory)) {
        const std::string extension = FoldCase(file.path().extension().string());
        if (extension != ".jpg" && extension != ".jpeg" && extension != ".png") continue;
        std::string title = file.path().stem();
        // A file named old_mill.jpg gets the title "old mill".
        std::ranges::replace(title, '_', ' ');
        entries.push_back({.path = file.path(), .title = Trim(title), .artist = artist, .tags = tags});
    }
    // A directory is listed in no specified order, so sorting makes the order of import, and with
    // it that of the new ids, repeatable.
    std::ranges::sort(entries, {}, &LibraryEntry::path);
    return entries;
}

ImportResult ImportPictures(Store& store, const std::filesystem::path& dataDirectory,
                            std::span<const LibraryEntry> entries) {
    ImportResult result;
    for (size_t first = 0; first < entries.size(); first += BATCH_SIZE) {
        const std::vector<Candidate> batch = PrepareBatch(entries, first);
        // Opened only after the batch is decoded, so the slow work does not hold a transaction
        // open.
        Transaction db(store);
        for (const Candidate& candidate : batch) {
            if (!candidate.picture) {
                Log("skipped ", candidate.entry->path.string(),
                    ": missing, too large, with too many scans, or no JPEG or PNG picture");
                ++result.unreadable;
            } else if (!db.LibraryHasPicture(candidate.fingerprint)) {
                AddToLibrary(db, dataDirectory, candidate);
                ++result.added;
            }
        }
        db.Commit();
    }
    return result;
}

}  // namespace server
