#pragma once

#include <map>
#include <set>

#include "engine/audio/station_manager.h"
#include "engine/widgets/widget.h"

class QZGUIRadioStatic;

// The music page's controller: it filters and sorts the stations, keeps a row for each, lets one play at a time and
// remembers which. It works whether or not the page is shown.
class QZGUIRadioPlayer : public Widget {
    Q_OBJECT
    QML_ELEMENT

public:
    SCENE_REF(QQmlComponent, itemTemplate)
    SCENE_WIDGET(RowList, target)
    SCENE_WIDGET(RowList, parking)
    SCENE_WIDGET(ScrollView, scrollView)
    SCENE_WIDGET(Element, buildingPanel)
    SCENE_WIDGET(Slider, volumeSlider)
    SCENE_WIDGET(Label, limitText)
    SCENE_WIDGET(InputField, filterNameInput)
    SCENE_WIDGET(InputField, filterGenreInput)
    SCENE_SETTING(QColor, evenColor, QColor())
    SCENE_SETTING(QColor, oddColor, QColor())

    VIEW_STATE(bool, loading, true)
    VIEW_STATE(int, shownCount, 0)
    VIEW_STATE(int, totalCount, 0)
    VIEW_STATE(QString, shownKey, "name")
    VIEW_STATE(bool, shownDescending, false)

    void Initialize();
    bool IsBuilding() const { return building.IsRunning(); }

    void OnPlayerStartsPlaying(QZGUIRadioStatic* row);
    void OnPlayerStopsPlaying(QZGUIRadioStatic* row);

public slots:
    // A filter takes effect at the next build.
    void FilterName();
    void FilterGenre();
    void FilterStation(const QString& text) { manager.filter.webUrl = text; }
    void FilterUrl(const QString& text) { manager.filter.streamUrl = text; }
    void FilterFormat(const QString& text) { manager.filter.format = text; }
    void FilterBitrateMin(const QString& text);
    void FilterBitrateMax(const QString& text);
    void FilterRatingMin(const QString& text);
    void FilterRatingMax(const QString& text);
    void LimitChanged(double limit);

    void Query();
    void OrderByName() { OrderBy(StationKey::Name); }
    void OrderByStation() { OrderBy(StationKey::WebUrl); }
    void OrderByUrl() { OrderBy(StationKey::StreamUrl); }
    void OrderByFormat() { OrderBy(StationKey::Format); }
    void OrderByBitrate() { OrderBy(StationKey::Bitrate); }
    void OrderByGenre() { OrderBy(StationKey::Genres); }
    void OrderByRating() { OrderBy(StationKey::Rating); }
    void resetOrderBy() { order = {}; }
    void buildRadioPlayerList(bool startUp);

    void VolumeChanged();

protected:
    void componentComplete() override;
    void Update() override;

private:
    void RestorePreferences();
    void onProviderReady();
    void OrderBy(StationKey key);

    Task Build(bool startUp);
    Task ParkRows();
    StationList ChooseStations();
    QZGUIRadioStatic* PlaceRow(const std::shared_ptr<RadioStation>& station, int index);

    StationManager manager;
    bool providerReady = false;
    bool initialized = false;

    StationOrder order;
    std::set<StationKey> descendingNext{StationKey::Name, StationKey::Format, StationKey::Bitrate, StationKey::Rating};

    std::map<const RadioStation*, QZGUIRadioStatic*> stationRows;
    QZGUIRadioStatic* curPlayerGUI = nullptr;
    // Also while it waits to restart after an error, when it is not the current one.
    QZGUIRadioStatic* lastStarted = nullptr;
    QString savedStationName;

    // Never hidden, so a build always runs to its end.
    Component builder;
    TaskHandle building;
};
