/*
 * Fills the radio page's list of stations and decides which one plays. Once the component is
 * complete it restores the stored preferences and loads the stations; when these are ready, the
 * first effective Initialize starts a build that may resume the saved station. Filters only change
 * the manager's filter, while queries and sort orders start a new build. A build runs as a task
 * over many frames: it parks the old rows, chooses the stations and places a row for each. Rows
 * report back when they start or stop, which keeps the current row and the saved name up to date.
 */
#include "music/radio_player.h"

#include <QLocale>

#include "app/settings.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/world/input.h"
#include "music/station_row.h"
#include "music/station_texts.h"
#include "wire/numbers.h"

namespace {

constexpr char VOLUME_KEY[] = "radio_volume";
constexpr char NAME_KEY[] = "radio_name";
constexpr char GENRE_KEY[] = "radio_genre";
constexpr char SAVED_STATION_KEY[] = "radio_saved_station";

constexpr int ROWS_PER_FRAME = 20;
constexpr int FRAMES_PER_INDICATOR_REFRESH = 10;

const char* NameOf(StationKey key) {
    switch (key) {
        case StationKey::Name: return "name";
        case StationKey::WebUrl: return "website";
        case StationKey::StreamUrl: return "stream";
        case StationKey::Format: return "format";
        case StationKey::Bitrate: return "bitrate";
        case StationKey::Genres: return "genre";
        case StationKey::Rating: return "rating";
    }
    return "";
}

// Saves at once, so the choice does not depend on a later save at exit.
void Store(const char* key, const QString& text) {
    Preferences::SetString(key, text);
    Preferences::Save();
}

}  // namespace

void QZGUIRadioPlayer::componentComplete() {
    Widget::componentComplete();
    // This comes before the load, because onProviderReady reads the saved station's name and the
    // first build uses the restored filters.
    RestorePreferences();
    // Set before Load, so that the callback is in place whenever the stations become ready.
    manager.onProviderReady = [this] { onProviderReady(); };
    manager.Load(Settings::Current().stationList);
}

void QZGUIRadioPlayer::RestorePreferences() {
    // The slider's own value is the default, so it stays as it is until a volume has been stored.
    volumeSlider.SetValue(Preferences::GetDouble(VOLUME_KEY, volumeSlider.Value()));
    manager.filter.name = Preferences::GetString(NAME_KEY);
    filterNameInput.SetText(manager.filter.name);
    manager.filter.genres = Preferences::GetString(GENRE_KEY);
    filterGenreInput.SetText(manager.filter.genres);
    savedStationName = Preferences::GetString(SAVED_STATION_KEY);
    if (Preferences::HasKey(SAVED_STATION_KEY)) Log("savedStationName = ", savedStationName);
}

void QZGUIRadioPlayer::onProviderReady() {
    providerReady = true;
    Log("onProviderReady() savedStationName: ", savedStationName);
    totalCount = static_cast<int>(manager.Stations().size());
    // The limit starts at the full count, so at first it cuts nothing off.
    LimitChanged(totalCount);
    // With a saved station the list is built even while the page is inactive, since the build is
    // what resumes playback.
    if (IsActive() || !savedStationName.isEmpty()) Initialize();
}

void QZGUIRadioPlayer::Initialize() {
    // The order of the tests matters: a call before the stations are ready leaves initialized
    // false, so a later one can still do the first build.
    if (providerReady && !std::exchange(initialized, true)) buildRadioPlayerList(true);
}

void QZGUIRadioPlayer::Update() {
    if (Input::Pressed(Qt::Key_Return) || Input::Pressed(Qt::Key_Enter)) Query();
    // The panel is refreshed on every tenth frame only, so it can lag behind, and a build that
    // fits between two refreshes does not show it.
    if (Clock::FrameCount() % FRAMES_PER_INDICATOR_REFRESH == 0) buildingPanel.Show(IsBuilding());
}

void QZGUIRadioPlayer::FilterName() {
    manager.filter.name = filterNameInput.Text();
    Store(NAME_KEY, manager.filter.name);
}

void QZGUIRadioPlayer::FilterGenre() {
    manager.filter.genres = filterGenreInput.Text();
    Store(GENRE_KEY, manager.filter.genres);
}

void QZGUIRadioPlayer::FilterBitrateMin(const QString& text) {
    // Text that is not a whole number, such as an emptied field, puts the default bound back.
    manager.filter.minBitrate = ParseInt(text.toStdString()).value_or(StationFilter::DEFAULT_MIN_BITRATE);
}

void QZGUIRadioPlayer::FilterBitrateMax(const QString& text) {
    manager.filter.maxBitrate = ParseInt(text.toStdString()).value_or(StationFilter::DEFAULT_MAX_BITRATE);
}

void QZGUIRadioPlayer::FilterRatingMin(const QString& text) {
    manager.filter.minRating = ReadTypedDecimal(text).value_or(0);
}

void QZGUIRadioPlayer::FilterRatingMax(const QString& text) {
    manager.filter.maxRating = ReadTypedDecimal(text).value_or(StationInfo::MAX_RATING);
}

void QZGUIRadioPlayer::LimitChanged(double limit) {
    manager.filter.limit = static_cast<int>(limit);
    limitText.SetText(QLocale().toString(manager.filter.limit));
}

void QZGUIRadioPlayer::Query() {
    if (IsBuilding()) return;
    // With Name out of the set, OrderBy sorts ascending, so a query gives the same order however
    // often it is repeated.
    descendingNext.erase(StationKey::Name);
    OrderByName();
}

void QZGUIRadioPlayer::OrderBy(StationKey key) {
    if (IsBuilding()) return;
    // A key found in the set sorts descending and leaves it; one not found sorts ascending and is
    // put in. Bitrate starts in the set, so it goes descending, ascending, descending; WebUrl does
    // not, so it begins ascending. The check above keeps a refused click from using up a turn.
    order = {key, descendingNext.erase(key) > 0};
    if (!order.descending) descendingNext.insert(key);
    buildRadioPlayerList(false);
}

void QZGUIRadioPlayer::buildRadioPlayerList(bool startUp) {
    // A request during a build is dropped, not queued.
    if (initialized && !IsBuilding()) building = builder.StartTask(Build(startUp));
}

Task QZGUIRadioPlayer::Build(bool startUp) {
    co_await ParkRows();
    // The build keeps this list to its end, so a filter changed while rows are being placed waits
    // for the next build.
    const StationList stations = ChooseStations();
    scrollView.SetPosition(0);
    for (int index = 0; index < std::ssize(stations); ++index) {
        QZGUIRadioStatic* row = PlaceRow(stations[index], index);
        // Only placed rows are compared, so a saved station that the restored filter leaves out is
        // not resumed.
        if (startUp && stations[index]->info.name == savedStationName) row->Play();
        if (index % ROWS_PER_FRAME == 0) co_await NextFrame();
    }
}

Task QZGUIRadioPlayer::ParkRows() {
    const auto rows = target.Rows();
    // Pauses come at indexes divisible by 20: with 45 rows, after 40, 20 and 0.
    for (auto index = std::ssize(rows) - 1; index >= 0; --index) {
        rows[index]->setParentItem(parking);
        if (index % ROWS_PER_FRAME == 0) co_await NextFrame();
    }
    co_await NextFrame();
}

StationList QZGUIRadioPlayer::ChooseStations() {
    StationList stations = manager.Filtered(order);
    shownCount = static_cast<int>(stations.size());
    shownKey = NameOf(order.key);
    shownDescending = order.descending;
    loading = false;
    Log("buildRadioPlayerList() here 2: ", shownCount.value(), " / ", totalCount.value());
    return stations;
}

// A row is made when it is first placed, which spreads that work over the frames as well.
QZGUIRadioStatic* QZGUIRadioPlayer::PlaceRow(const std::shared_ptr<RadioStation>& station, int index) {
    // A station met for the first time gets a null entry, which the reference then fills. The row
    // shares ownership of its station, so the address used as key cannot pass to another station
    // while the row lives.
    QZGUIRadioStatic*& row = stationRows[station.get()];
    if (!row) {
        row = parking.Add<QZGUIRadioStatic>(itemTemplate);
        row->Init(this, station);
    }
    row->listIndex = index;
    // Colours count from one: index 0 takes oddColor, index 1 evenColor.
    row->stopColor = index % 2 == 0 ? oddColor : evenColor;
    row->setParentItem(target);
    return row;
}

void QZGUIRadioPlayer::OnPlayerStartsPlaying(QZGUIRadioStatic* row) {
    // The new row becomes current before the old one is stopped. The old row's report then fails
    // the test in OnPlayerStopsPlaying and cannot clear the new current row or its saved name.
    curPlayerGUI = row;
    if (lastStarted && lastStarted != row) lastStarted->Stop();
    lastStarted = row;
    Store(SAVED_STATION_KEY, row->stationName);
}

void QZGUIRadioPlayer::OnPlayerStopsPlaying(QZGUIRadioStatic* row) {
    if (row != curPlayerGUI) return;
    curPlayerGUI = nullptr;
    // An empty name means that there is nothing to resume at the next start.
    Store(SAVED_STATION_KEY, {});
}

void QZGUIRadioPlayer::VolumeChanged() {
    const double volume = volumeSlider.Value();
    // With nothing playing the volume is just stored; a row reads the slider when it is told to
    // play.
    if (curPlayerGUI) curPlayerGUI->ChangeVolume(volume);
    Preferences::SetDouble(VOLUME_KEY, volume);
    Preferences::Save();
}
