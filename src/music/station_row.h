#pragma once

#include <memory>

#include "engine/audio/radio_station.h"
#include "engine/widgets/widget.h"

class QZGUIRadioPlayer;

// One station of the music page. It follows the station's playback, and restarts a stream that breaks.
// What it shows is view state, because its controls exist only while it is scrolled into view.
class QZGUIRadioStatic : public Widget, private StationListener {
    Q_OBJECT
    QML_ELEMENT

public:
    ~QZGUIRadioStatic() override;

    void Init(QZGUIRadioPlayer* page, std::shared_ptr<RadioStation> station);
    void ChangeVolume(double volume);

    VIEW_STATE(int, listIndex, 0)
    VIEW_STATE(QColor, stopColor, QColor())
    VIEW_STATE(QString, stationName, "")
    VIEW_STATE(QString, webAddress, "")
    VIEW_STATE(QString, genres, "")
    VIEW_STATE(QString, format, "")
    VIEW_STATE(QString, bitrate, "")
    VIEW_STATE(QString, rating, "")
    VIEW_STATE(bool, playing, false)
    VIEW_STATE(QString, songTitle, "")
    VIEW_STATE(QString, elapsed, "")

public slots:
    void Play();
    void Stop() { player->Stop(); }
    void OpenUrl();
    void OpenSpotifyUrl();
    // Gives the text for the field to show from now on.
    QString RatingChanged(const QString& text);

protected:
    void Update() override;

private:
    void onPlayBackStart() override;
    void onPlaybackEnd() override;
    void onAudioStart() override { isStopped = false; }
    void onAudioEnd() override { isStopped = true; }
    void onAudioPlayTime(double seconds) override;
    void onBufferingProgress(double fraction) override;
    void onErrorInfo(const QString& info) override;

    Task RestartAfter(double seconds);
    void ShowRating();

    std::shared_ptr<RadioStation> player;
    QZGUIRadioPlayer* playerGUI = nullptr;
    bool isStopped = true;
    int invokeDelayCounter = 1;
    std::optional<int> playtime;  // The whole second that `elapsed` shows.
    Component restarter;          // Runs on while the row is hidden.
};
