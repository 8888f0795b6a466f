/*
 * Turns the state of a network stream, polled in Update, into calls to the listeners. Play hands a
 * new stream to the mixer. Stop or an error takes it out again and parks it in `closing`, and the
 * component stays active until the parked streams have ended too.
 */
#include "engine/audio/radio_station.h"

#include <QUrl>
#include <algorithm>

#include "engine/audio/mixer.h"
#include "engine/audio/radio_stream.h"

RadioStation::~RadioStation() {
    if (stream) Disconnect();
}

void RadioStation::Notify(auto notification, const auto&... arguments) {
    // The copy keeps the loop valid when a listener changes the list; one that subscribes
    // meanwhile is first told of the next notification.
    for (StationListener* listener : std::vector(listeners)) {
        // One listener's answer may be to withdraw another.
        if (std::ranges::count(listeners, listener) > 0) (listener->*notification)(arguments...);
    }
}

void RadioStation::Play() {
    if (stream) return;
    stream = std::make_shared<RadioStream>(info.streamUrl, timeout, volume);
    streamHeard = false;
    Mixer::Shared().Play(stream);
    SetActive(true);
    Notify(&StationListener::onPlayBackStart);
}

void RadioStation::Stop() {
    if (stream) EndPlayback();
    // After an error the stream is already gone, but the end of the audio is still due, once, if
    // any was heard.
    if (std::exchange(audioStarted, false)) Notify(&StationListener::onAudioEnd);
}

void RadioStation::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, 1.0f);
    if (stream) stream->SetVolume(volume);
}

QString RadioStation::StreamTitle() const { return stream ? stream->CurrentStatus().title : QString(); }

QString RadioStation::SpotifyUrl() const {
    const QString title = StreamTitle();
    if (title.isEmpty()) return {};
    return "https://open.spotify.com/search/" + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

void RadioStation::Update() {
    // A stream sets its error as the last act of its thread, even after a plain disconnect, so
    // dropping it here hardly has to wait for that thread.
    std::erase_if(closing, [](const auto& closed) { return !closed->CurrentStatus().error.isEmpty(); });
    if (stream) {
        ReportProgress();
    } else if (closing.empty()) {
        SetActive(false);
    }
}

void RadioStation::ReportProgress() {
    const RadioStream::Status status = stream->CurrentStatus();
    if (!status.error.isEmpty()) {
        // `status` is a copy, so its error text outlives the stream. Listeners hear of the end of
        // playback before the reason.
        EndPlayback();
        Notify(&StationListener::onErrorInfo, status.error);
    } else if (status.buffering) {
        // `streamHeard` stays set when the sound runs dry, so filling up again does not announce a
        // second audio start for the same stream.
        Notify(&StationListener::onBufferingProgress, status.bufferedShare);
    } else if (!std::exchange(streamHeard, true)) {
        audioStarted = true;
        Notify(&StationListener::onAudioStart);
    } else {
        Notify(&StationListener::onAudioPlayTime, status.secondsPlayed);
    }
}

void RadioStation::Disconnect() {
    // Taken from the mixer first, so that what is still buffered is not played on.
    Mixer::Shared().Stop(*stream);
    stream->Disconnect();
    closing.push_back(std::exchange(stream, nullptr));
}

void RadioStation::EndPlayback() {
    Disconnect();
    Notify(&StationListener::onPlaybackEnd);
}
