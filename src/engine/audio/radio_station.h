#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/component.h"

class RadioStream;

struct StationInfo {
    static constexpr double MAX_RATING = 5;

    QString name;
    QString streamUrl;
    QString webUrl;
    QString genres;
    QString format;
    int bitrate = 0;  // kbit/s; 0 when unknown
    double rating = 0;
};

// Told on the main thread. Playback lasts from Play to Stop or an error, and audio from the first sound to Stop:
// an error does not end it, so that a listener can tell a broken stream from one that never worked.
class StationListener {
public:
    virtual ~StationListener() = default;
    virtual void onPlayBackStart() = 0;
    virtual void onPlaybackEnd() = 0;
    virtual void onAudioStart() = 0;
    virtual void onAudioEnd() = 0;
    virtual void onAudioPlayTime(double seconds) = 0;
    virtual void onBufferingProgress(double fraction) = 0;
    virtual void onErrorInfo(const QString& info) = 0;
};

class RadioStation final : private Component {
public:
    explicit RadioStation(StationInfo info) : Component(false), info(std::move(info)) {}
    // Silences the station without a notification.
    ~RadioStation() override;

    void Subscribe(StationListener& listener) { listeners.push_back(&listener); }
    void Unsubscribe(StationListener& listener) { std::erase(listeners, &listener); }

    // Neither waits for the network.
    void Play();
    void Stop();
    void SetVolume(float volume);

    // Both are empty unless the station plays and names its song.
    QString StreamTitle() const;
    QString SpotifyUrl() const;

    StationInfo info;
    // How long the server may say nothing before the stream counts as broken.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);

private:
    void Update() override;
    void ReportProgress();
    void Disconnect();
    void EndPlayback();
    void Notify(auto notification, const auto&... arguments);

    std::vector<StationListener*> listeners;
    std::shared_ptr<RadioStream> stream;
    // Kept until their threads have ended, which a slow name lookup can put off.
    std::vector<std::shared_ptr<RadioStream>> closing;
    float volume = 1;
    bool audioStarted = false;
    bool streamHeard = false;
};
