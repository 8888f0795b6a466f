/*
 * Loads radio stations from a JSON list and picks out those that pass a filter, in a chosen order.
 * Reading and parsing run in the background; the finished list then replaces the stations, and the
 * ready callback is called. Filtered works on a copy, so the loaded order is kept.
 */
#include "engine/audio/station_manager.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <compare>

#include "engine/core/background.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "wire/json.h"

namespace {

constexpr char BUNDLED_LIST[] = ":/assets/stations.json";

// `wanted` holds choices separated by commas, and one of them is enough: "rock, jazz" matches
// "Smooth Jazz". Empty choices are skipped, so a blank text or a lone comma matches everything.
bool Matches(const QString& text, const QString& wanted) {
    bool anyChoice = false;
    for (const QString& part : wanted.split(',')) {
        const QString choice = part.trimmed();
        if (choice.isEmpty()) continue;
        if (text.contains(choice, Qt::CaseInsensitive)) return true;
        anyChoice = true;
    }
    return !anyChoice;
}

// The sign of Qt's result becomes an ordering, so texts can share a return type with ratings,
// whose floating-point comparison is only partial.
std::partial_ordering Compare(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) <=> 0; }

std::partial_ordering Compare(const StationInfo& a, const StationInfo& b, StationKey key) {
    switch (key) {
        case StationKey::Name: return Compare(a.name, b.name);
        case StationKey::WebUrl: return Compare(a.webUrl, b.webUrl);
        case StationKey::StreamUrl: return Compare(a.streamUrl, b.streamUrl);
        case StationKey::Format: return Compare(a.format, b.format);
        case StationKey::Bitrate: return a.bitrate <=> b.bitrate;
        case StationKey::Genres: return Compare(a.genres, b.genres);
        case StationKey::Rating: return a.rating <=> b.rating;
    }
    return std::partial_ordering::equivalent;
}

StationInfo ReadStation(const Json& entry) {
    // A rating that is not a number would pass through std::clamp unchanged and break the strict
    // order that sorting needs, so it becomes 0. Others are forced into range: 7 becomes 5. A
    // negative bitrate becomes 0, which stands for unknown.
    const double rating = entry["rating"].Decimal();
    return {.name = entry["name"].Text().trimmed(),
            .streamUrl = entry["stream"].Text().trimmed(),
            .webUrl = entry["web"].Text(),
            .genres = entry["genres"].Text(),
            .format = entry["format"].Text(),
            .bitrate = std::max(0, entry["bitrate"].Int()),
            .rating = std::isnan(rating) ? 0 : std::clamp(rating, 0.0, StationInfo::MAX_RATING)};
}

std::vector<StationInfo> ReadList(const QString& path) {
    const FileResult file = ReadFile(path);
    std::vector<StationInfo> list;
    for (const Json& entry : Json::Parse(file.bytes).Elements()) list.push_back(ReadStation(entry));
    // A station without a name or a stream address is dropped. If none is left, the empty list
    // tells the caller to fall back.
    std::erase_if(list, [](const StationInfo& info) { return info.name.isEmpty() || info.streamUrl.isEmpty(); });
    if (list.empty()) LogError("No stations could be read from ", path, ". ", file.error);
    return list;
}

// The bundled list steps in for a missing path as well as for a file without a single usable
// station. An empty path is not tried, so it logs no error.
std::vector<StationInfo> ReadListOrBundled(const QString& path) {
    auto list = path.isEmpty() ? std::vector<StationInfo>() : ReadList(path);
    return list.empty() ? ReadList(BUNDLED_LIST) : list;
}

}  // namespace

bool StationFilter::Passes(const StationInfo& station) const {
    // An unknown bitrate passes whatever the limits: with a minimum of 128, a station with 0 stays
    // while one with 96 goes. Ratings have no such exception.
    const bool bitrateFits = station.bitrate == 0 || (minBitrate <= station.bitrate && station.bitrate <= maxBitrate);
    const bool ratingFits = minRating <= station.rating && station.rating <= maxRating;
    return bitrateFits && ratingFits && Matches(station.name, name) && Matches(station.streamUrl, streamUrl) &&
           Matches(station.webUrl, webUrl) && Matches(station.genres, genres) && Matches(station.format, format);
}

StationList StationManager::Filtered(StationOrder order) const {
    StationList list = stations;
    std::erase_if(list, [this](const auto& station) { return !filter.Passes(station->info); });
    std::ranges::sort(list, [order](const auto& a, const auto& b) {
        const auto byKey = Compare(a->info, b->info, order.key);
        // Stations with equal keys run from A to Z by name, even in descending order.
        if (byKey == 0) return Compare(a->info.name, b->info.name) < 0;
        return order.descending ? byKey > 0 : byKey < 0;
    });
    // Cut after sorting, so the first stations in the chosen order remain. A negative limit gives
    // an empty list, and one beyond the size keeps everything.
    list.resize(std::clamp(filter.limit, 0, static_cast<int>(list.size())));
    return list;
}

// `path` is taken by value because the coroutine may outlive the caller's string.
Task StationManager::LoadInBackground(QString path) {
    auto list = co_await InBackground([path] { return ReadListOrBundled(path); });
    // Until the new list has been read, the old stations stay available.
    stations.clear();
    for (StationInfo& info : list) stations.push_back(std::make_shared<RadioStation>(std::move(info)));
    // Called last, so that the callback finds the complete list.
    if (onProviderReady) onProviderReady();
}
