#include "net/catalogue.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/localization.h"
#include "wire/json.h"

namespace {

QString PicturePath(const QString& directory, int puzzleID) {
    return directory + '/' + QString::number(puzzleID) + ".jpg";
}

// Leaves out the instances whose puzzle is unknown or withdrawn.
std::vector<InstancePtr> ReadPlayableInstances(const Json& list, const Catalogue& catalogue) {
    std::vector<InstancePtr> instances;
    for (const Json& element : list.Elements()) {
        auto instance = std::make_shared<PuzzleInstanceInfo>(element);
        const PuzzlePtr puzzle = catalogue.GetPuzzleInfo(instance->puzzle_id);
        if (puzzle && !puzzle->removed) instances.push_back(std::move(instance));
    }
    return instances;
}

}  // namespace

PuzzlePtr Catalogue::GetPuzzleInfo(int puzzleID) const {
    const auto found = puzzle_info_table.find(puzzleID);
    return found == puzzle_info_table.end() ? nullptr : found->second;
}

InstancePtr Catalogue::GetInstanceInfo(int instanceID) const {
    const auto found = std::ranges::find(puzzle_instance_list, instanceID, &PuzzleInstanceInfo::id);
    return found == puzzle_instance_list.end() ? nullptr : *found;
}

PuzzlePtr Catalogue::RecordPuzzleInfo(const PuzzleInfo& puzzle) {
    PuzzlePtr& record = puzzle_info_table[puzzle.id];
    if (record) {
        record->CopyFrom(puzzle);
    } else {
        record = std::make_shared<PuzzleInfo>(puzzle);
        (puzzle.IsInLibrary() ? public_puzzle_info_list : custom_puzzle_info_list).push_back(record);
    }
    return record;
}

QString Catalogue::GetUsername(int userID) const {
    const auto found = usernameMap.find(userID);
    return found == usernameMap.end() ? "<unknown>" : found->second;
}

void Catalogue::ReadIntoUsernameMap(const Json& users) {
    for (const Json& user : users.Elements()) {
        usernameMap[user["id"].Int()] = user["username"].OptionalText().value_or(QString());
    }
}

QString Catalogue::ImagePath(int puzzleID) const { return PicturePath(puzzle_images_dir, puzzleID); }
QString Catalogue::ThumbnailPath(int puzzleID) const { return PicturePath(puzzle_thumbnails_dir, puzzleID); }

int Catalogue::GetCurrentUnixTime() { return static_cast<int>(Clock::Unix()); }

int Catalogue::GetCurrentServerTime() const { return static_cast<int>(qint64{GetCurrentUnixTime()} + serverTimeDelta); }

QDateTime Catalogue::UnixTimeToDateTime(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

void Catalogue::ClearRecords() {
    public_puzzle_info_list.clear();
    custom_puzzle_info_list.clear();
    puzzle_info_table.clear();
    puzzle_instance_list.clear();
    puzzle_invitation_list.clear();
    workshop_record_list.clear();
}

void Catalogue::ReadServiceFacts(const Json& reply) {
    puzzle_images_dir = reply["puzzle_images_dir"].Text();
    puzzle_thumbnails_dir = reply["puzzle_thumbnails_dir"].Text();
    serverTimeDelta = static_cast<int>(qint64{reply["server_time"].Int()} - GetCurrentUnixTime());
    ReadIntoUsernameMap(reply["username_map"]);
    for (const int instanceID : reply["removed_instances"].IdList()) removed_instances.insert(instanceID);

    for (const Json& element : reply["tags"].Elements()) {
        const Tag tag{element["id"].Int(), element["name"].OptionalText().value_or(QString())};
        const auto known = std::ranges::find(all_tags, tag.id, &Tag::id);
        if (known == all_tags.end()) {
            all_tags.push_back(tag);
        } else {
            *known = tag;
        }
    }
}

void Catalogue::ReadLibrary(const Json& puzzles) {
    for (const Json& element : puzzles.Elements()) {
        const PuzzlePtr puzzle = RecordPuzzleInfo(PuzzleInfo(element));
        if (!puzzle->artist.isEmpty()) all_artists.append(puzzle->artist);
    }
    all_artists.removeDuplicates();
    Localization::Sort(all_artists);
}

void Catalogue::ReadUserRecords(const Json& reply) {
    for (const Json& puzzle : reply["custom_puzzles"].Elements()) RecordPuzzleInfo(PuzzleInfo(puzzle));
    puzzle_instance_list = ReadPlayableInstances(reply["instances"], *this);
    puzzle_invitation_list = ReadPlayableInstances(reply["invitations"], *this);
    for (const Json& workshop : reply["workshops"].Elements()) workshop_record_list.emplace_back(workshop);
}
