#pragma once

#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/radio_station.h"
#include "engine/core/component.h"

// A text matches when the station's contains it, in any letter case, or one of its comma-separated choices
// ("jazz, blues"). Ranges include their ends, and an unknown bitrate is in every range.
struct StationFilter {
    static constexpr int DEFAULT_MIN_BITRATE = 32;
    static constexpr int DEFAULT_MAX_BITRATE = 500;

    bool Passes(const StationInfo& station) const;

    QString name;
    QString streamUrl;
    QString webUrl;
    QString genres;
    QString format;
    int minBitrate = DEFAULT_MIN_BITRATE;
    int maxBitrate = DEFAULT_MAX_BITRATE;
    double minRating = 0;
    double maxRating = StationInfo::MAX_RATING;
    // Cuts the list after it is sorted.
    int limit = std::numeric_limits<int>::max();
};

enum class StationKey { Name, WebUrl, StreamUrl, Format, Bitrate, Genres, Rating };

struct StationOrder {
    StationKey key = StationKey::Name;
    bool descending = false;
};

using StationList = std::vector<std::shared_ptr<RadioStation>>;

class StationManager final : private Component {
public:
    // Reads the list in the background, then calls onProviderReady. The bundled list stands in for an empty path
    // and for a file that cannot be used.
    void Load(const QString& path) { StartTask(LoadInBackground(path)); }

    const StationList& Stations() const { return stations; }
    // The stations that pass the filter. Those that the key cannot tell apart are in the order of their names.
    StationList Filtered(StationOrder order = {}) const;

    StationFilter filter;
    std::function<void()> onProviderReady;

private:
    Task LoadInBackground(QString path);

    StationList stations;
};
