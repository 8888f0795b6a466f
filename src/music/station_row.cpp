/*
 * Shows one station as a row and tries to keep its stream going. Init must come first: it sets the
 * page and the station that the other methods use, and subscribes the row to the station. From
 * then on the station's callbacks update what is shown and tell the page when playback starts or
 * ends. An error after the audio has started leads to a delayed restart, until the attempts run
 * out.
 */
#include "music/station_row.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "music/radio_player.h"
#include "music/station_texts.h"
#include "wire/numbers.h"

namespace {

constexpr int RETRIES = 3;
constexpr double RESTART_DELAY_STEP = 0.3;
// A stream that has played for this long has recovered, and earns its restarts back.
constexpr double RECOVERED_SECONDS = 30;
constexpr int FRAMES_PER_TITLE_REFRESH = 15;

}  // namespace

QZGUIRadioStatic::~QZGUIRadioStatic() {
    // The station is shared and may outlive the row, so it must not keep a listener that is gone.
    // A row that never had Init has no station.
    if (player) player->Unsubscribe(*this);
}

void QZGUIRadioStatic::Init(QZGUIRadioPlayer* page, std::shared_ptr<RadioStation> station) {
    playerGUI = page;
    player = std::move(station);
    player->Subscribe(*this);

    const StationInfo& info = player->info;
    stationName = info.name;
    webAddress = CleanWebAddress(info.webUrl);
    genres = info.genres;
    format = info.format;
    if (info.bitrate > 0) bitrate = QString("%1 kbit/s").arg(info.bitrate);
    ShowRating();
}

void QZGUIRadioStatic::Play() {
    // Set first, so that playback starts at the slider's level.
    ChangeVolume(playerGUI->volumeSlider.Value());
    player->Play();
}

void QZGUIRadioStatic::ChangeVolume(double volume) { player->SetVolume(static_cast<float>(volume)); }

void QZGUIRadioStatic::OpenUrl() { Device::OpenUrl(player->info.webUrl); }

void QZGUIRadioStatic::OpenSpotifyUrl() { Device::OpenUrl(player->SpotifyUrl()); }

// Unreadable text leaves the rating alone, and a negative number becomes 0. Either way the field
// gets back the rating that holds now.
QString QZGUIRadioStatic::RatingChanged(const QString& text) {
    if (const auto typed = ReadTypedDecimal(text)) {
        player->info.rating = std::clamp(*typed, 0.0, StationInfo::MAX_RATING);
    }
    ShowRating();
    return rating;
}

void QZGUIRadioStatic::ShowRating() { rating = QString::fromStdString(FormatGeneral(player->info.rating)); }

void QZGUIRadioStatic::Update() {
    if (Clock::FrameCount() % FRAMES_PER_TITLE_REFRESH == 0) songTitle = player->StreamTitle();
}

void QZGUIRadioStatic::onPlayBackStart() {
    playing = true;
    playerGUI->OnPlayerStartsPlaying(this);
}

void QZGUIRadioStatic::onPlaybackEnd() {
    playing = false;
    songTitle = QString();
    elapsed = QString();
    playtime.reset();
    playerGUI->OnPlayerStopsPlaying(this);
}

void QZGUIRadioStatic::onAudioPlayTime(double seconds) {
    const int wholeSeconds = static_cast<int>(seconds);
    // Reports within one second, such as 12.2 and 12.9, format the text once.
    if (std::exchange(playtime, wholeSeconds) == wholeSeconds) return;
    elapsed = FormatPlayTime(wholeSeconds);
    if (seconds > RECOVERED_SECONDS) invokeDelayCounter = 1;
}

void QZGUIRadioStatic::onBufferingProgress(double fraction) {
    elapsed = QString::number(std::lround(fraction * 100)) + '%';
    // The percentage has replaced the time, so the next report must write it again even if the
    // second is the same.
    playtime.reset();
}

// The station has already ended its playback. Stopping it as well would end its audio, which calls off the restart.
void QZGUIRadioStatic::onErrorInfo(const QString& info) {
    if (isStopped) {
        LogError("Could not start the station '", player->info.name, "'! Please try another station. \n", info);
    } else if (invokeDelayCounter < RETRIES) {
        Log("Error occured -> Restarting station.\n", info);
        // The counter starts at 1, so the waits are 0.3 and then 0.6 seconds; a third error finds
        // it at 3 and stops the station.
        restarter.StartTask(RestartAfter(invokeDelayCounter++ * RESTART_DELAY_STEP));
    } else {
        LogError("Restarting station failed more than ", RETRIES, " times - giving up!\n", info);
        Stop();
    }
}

Task QZGUIRadioStatic::RestartAfter(double seconds) {
    co_await Seconds(seconds);
    // The station may have been stopped during the wait, and must then stay silent.
    if (!isStopped) Play();
}
