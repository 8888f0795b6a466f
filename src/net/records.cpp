/*
 * Turns the service's JSON into plain records and works out figures that follow from them. The
 * record constructors look up their fields by name in one object, and an instance's tally of
 * connections by member comes from ReadIntIntDictionary. That tally stays a list of pairs,
 * searched from the front by the methods that read or raise it. Piece and connection counts are
 * not stored but computed from the board's sides at each call.
 */
#include "net/records.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "wire/json.h"
#include "wire/numbers.h"

namespace {

// A board's sides come from the service, so their product may be anything.
int ToCount(double count) { return static_cast<int>(std::clamp<double>(count, 0, std::numeric_limits<int>::max())); }

}  // namespace

PuzzleInfo::PuzzleInfo(const Json& json)
    : id(json["id"].Int()),
      title(json["title"].Text()),
      artist(json["artist"].Text()),
      description(json["description"].Text()),
      short_description(json["short_description"].Text()),
      link_text(json["link_text"].Text()),
      link_url(json["link_url"].Text()),
      owner_id(json["owner_id"].Int()),
      tags(json["tags"].IdList()),
      creation_time(json["creation_time"].Decimal()),
      activation_time(json["activation_time"].Decimal()),
      width(json["width"].Int()),
      height(json["height"].Int()),
      retired(json["retired"].Flag()),
      removed(json["removed"].Flag()),
      custom_creator_id(json["custom_creator_id"].Int()),
      image_version(json["image_version"].Int()),
      cur_popularity(json["cur_popularity"].Int()),
      prev_popularity(json["prev_popularity"].Int()) {}

// The cast comes before the division, which would otherwise drop the fraction: 1200 by 800 gives
// 1.5, not 1. A side of zero or less gives 1, so nothing is divided by zero.
float PuzzleInfo::AspectRatio() const { return width > 0 && height > 0 ? static_cast<float>(width) / height : 1; }

PuzzleInstanceInfo::PuzzleInstanceInfo(const Json& json)
    : id(json["id"].Int()),
      puzzle_id(json["puzzle_id"].Int()),
      host(json["host"].Int()),
      join_code(json["join_code"].Text()),
      players(json["players"].IdList()),
      invited(json["invited"].IdList()),
      blocked(json["blocked"].IdList()),
      width(json["width"].Int()),
      height(json["height"].Int()),
      rotate_pieces(json["rotate_pieces"].Flag()),
      allow_auto_sort(json["allow_auto_sort"].Flag()),
      show_box(json["show_box"].Flag()),
      open(json["open"].Flag()),
      creation_time(json["creation_time"].Int()),
      last_played_time(json["last_played_time"].Int()),
      completion_time(json["completion_time"].Int()),
      time_elapsed(json["time_elapsed"].Decimal()),
      num_pieces_placed(json["num_pieces_placed"].Int()),
      num_moves_made(json["num_moves_made"].Int()),
      num_connections_made(json["num_connections_made"].Int()),
      num_connections_made_by_member(ReadIntIntDictionary(json["num_connections_made_by_member"])),
      state(json["state"].Text()),
      state_time(json["state_time"].Decimal()) {}

// The tally must be copied out before the assignment, which overwrites every field, and is put
// back afterwards. This record therefore keeps its own tally even when the other one's is newer or
// empty.
void PuzzleInstanceInfo::CopyFrom(const PuzzleInstanceInfo& other) {
    NumberMap kept = num_connections_made_by_member;
    *this = other;
    num_connections_made_by_member = std::move(kept);
}

// The leading 1.0 makes the whole product a double, so large sides can't overflow an int: 50000 by
// 50000 is clamped to the largest int.
int PuzzleInstanceInfo::NumPieces() const { return ToCount(1.0 * width * height); }

// Rows hold (width - 1) * height connections and columns width * (height - 1). A board of 4 by 3
// has 9 + 8 = 17, and the formula gives 24 - 4 - 3 = 17. With sides 0 and 5 it gives -5, which
// ToCount raises to 0.
int PuzzleInstanceInfo::NumConnections() const { return ToCount(2.0 * width * height - width - height); }

// A member without an entry has made 0 connections.
int PuzzleInstanceInfo::ConnectionsMadeBy(int userID) const {
    const auto entry = std::ranges::find(num_connections_made_by_member, userID, &NumberMap::value_type::first);
    return entry == num_connections_made_by_member.end() ? 0 : entry->second;
}

// Adds to the member's first entry, the same one that ConnectionsMadeBy reads, and appends an
// entry only if there is none. It leaves num_connections_made alone.
void PuzzleInstanceInfo::CreditConnections(int userID, int count) {
    for (auto& [member, made] : num_connections_made_by_member) {
        if (member != userID) continue;
        made += count;
        return;
    }
    num_connections_made_by_member.emplace_back(userID, count);
}

WorkshopRecord::WorkshopRecord(const Json& json)
    : WorkshopRecord(json["id"].Int(), json["title"].Text(), json["host"].Int(), json["creation_time"].Int()) {}

// Inside the initializers the names in parentheses are the parameters, so the move empties the
// argument and not the member.
WorkshopRecord::WorkshopRecord(int id, QString title, int host, int creation_time)
    : id(id), title(std::move(title)), host(host), creation_time(creation_time) {}

QStringList ReadStringArray(const Json& json) {
    QStringList texts;
    for (const Json& element : json.Elements()) texts.append(element.Text());
    return texts;
}

NumberMap ReadIntIntDictionary(const Json& json) {
    NumberMap map;
    for (const auto& [keyText, valueJson] : json.Members()) {
        const auto key = ParseInt(keyText.toStdString());
        const auto value = ParseInt(valueJson.Utf8());
        // Entries read before the bad one are kept and those after it are lost: from {"7": 3, "x":
        // 1, "9": 2} only the pair 7, 3 remains.
        if (!key || !value) {
            Log("ReadIntIntDictionary(): Error parsing integer.");
            break;
        }
        map.emplace_back(*key, *value);
    }
    return map;
}
