/*
 * Plays streams from a local Icecast server through RadioStation and checks the sound, the titles,
 * the errors and the order of notifications. Tuned starts a station and records its events as one
 * string, so a missing, repeated or misplaced event fails the comparison. Waiting goes through
 * RunUntil, which runs the frames itself while it polls. The fixture holds the server and the
 * listener that measures the level of the tone.
 */
#include "engine/audio/radio_station.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "audio/support/icecast.h"
#include "audio/support/listener.h"
#include "engine/core/frame.h"
#include "support/printers.h"

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

constexpr int TONE = 440;
constexpr double LEVEL = Icecast::TONE_LEVEL;

bool RunUntil(const std::function<bool()>& condition) {
    return Eventually([&] {
        Frame::Run(0.01);
        return condition();
    });
}

// A station with a record of its notifications.
struct Tuned final : StationListener {
    explicit Tuned(const QString& url) {
        // The address and the subscription come before Play, so that the first event is not
        // missed.
        station.info.streamUrl = url;
        station.Subscribe(*this);
        station.Play();
    }

    void onPlayBackStart() override { Note("start"); }
    void onPlaybackEnd() override { Note("end"); }
    void onAudioStart() override { Note("audio"); }
    void onAudioEnd() override { Note("silence"); }
    void onAudioPlayTime(double seconds) override { played = seconds; }
    void onBufferingProgress(double) override {}
    void onErrorInfo(const QString& info) override {
        Note("error");
        error = info.toStdString();
    }

    void Note(const std::string& event) { events += event + ";"; }
    // An error ends the wait at once instead of letting it run out, and then counts as not
    // playing.
    bool Plays() const {
        return RunUntil([this] { return played > 0.2 || !error.empty(); }) && error.empty();
    }
    bool Fails() const {
        return RunUntil([this] { return !error.empty(); });
    }

    RadioStation station{{}};
    std::string events;
    std::string error;
    double played = 0;
};

// One for the whole process: Qt's thread pool, which the later tests use too, ends with the first one that ends.
const QCoreApplication& Application() {
    // Static because QCoreApplication keeps a reference to the count for as long as it exists.
    static int argumentCount = 0;
    static const QCoreApplication application(argumentCount, nullptr);
    return application;
}

class Radio : public testing::Test {
protected:
    Radio() { UseAudioDriver("dummy"); }

    bool ComesTo(double level) const {
        // The tolerance is a tenth of the level, so for 0 it is 0 too and the tone must be gone
        // entirely.
        return RunUntil([&] { return std::abs(listener.Level(TONE) - level) <= level * 0.1; });
    }

    // Declared before the server, whose constructor already uses Qt's processes and sockets.
    const QCoreApplication& application = Application();
    Icecast icecast;
    Listener listener;
};

class RadioFormat : public Radio, public testing::WithParamInterface<const char*> {};

TEST_P(RadioFormat, PlaysItsToneAndFollowsTheTitle) {
    // The last three letters of the mount choose the encoder in Icecast::Broadcast and also name
    // the test.
    const QString mount = GetParam();
    icecast.Broadcast(mount, TONE);
    Tuned tuned(icecast.Url(mount));
    ASSERT_TRUE(tuned.Plays()) << tuned.error;
    EXPECT_TRUE(ComesTo(LEVEL)) << listener.Level(TONE);

    for (const QString title : {"Første sang", "AC/DC & <b>"}) {
        icecast.SetTitle(mount, title);
        EXPECT_TRUE(RunUntil([&] { return tuned.station.StreamTitle() == title; })) << tuned.station.StreamTitle();
    }
    // Made from the last title of the loop; its slash, spaces, ampersand and angle brackets must
    // all be escaped.
    EXPECT_EQ(tuned.station.SpotifyUrl(), "https://open.spotify.com/search/AC%2FDC%20%26%20%3Cb%3E");

    tuned.station.SetVolume(0.5f);
    EXPECT_TRUE(ComesTo(LEVEL / 2));
    tuned.station.Stop();
    EXPECT_TRUE(ComesTo(0));
    EXPECT_EQ(tuned.events, "start;audio;end;silence;");
}

INSTANTIATE_TEST_SUITE_P(, RadioFormat, testing::Values("tone.mp3", "tone.aac", "tone.ogg"),
                         [](const auto& format) { return QString(format.param).right(3).toStdString(); });

TEST_F(Radio, SaysWhyAnAddressCannotBePlayed) {
    icecast.Broadcast("tone.mp3", TONE);
    // The page exists and is answered with 200, so it fails only as audio. The untrusted address
    // leads to the port with the self-signed certificate. The local file is refused for its
    // scheme.
    const std::pair<QString, const char*> cases[] = {
        {"http://127.0.0.1:1/tone.mp3", "Connection refused"}, {icecast.Url("gone.mp3"), "404"},
        {icecast.Url(Icecast::PAGE), "Invalid data"},          {icecast.UntrustedUrl("tone.mp3"), "certificate"},
        {"file:///dev/zero", "Only http and https"},
    };
    for (const auto& [url, reason] : cases) {
        const Tuned tuned(url);
        ASSERT_TRUE(tuned.Fails()) << url;
        EXPECT_THAT(tuned.error, HasSubstr(reason));
        EXPECT_EQ(tuned.events, "start;end;error;") << url;
    }
}

TEST_F(Radio, ABrokenStreamEndsItsAudioOnlyWhenStopped) {
    icecast.Broadcast("tone.mp3", TONE);
    Tuned tuned(icecast.Url("tone.mp3"));
    ASSERT_TRUE(tuned.Plays());
    icecast.Kill();
    ASSERT_TRUE(tuned.Fails());
    // The broken connection ends playback, but "silence" is missing until Stop is called below.
    EXPECT_EQ(tuned.events, "start;audio;end;error;");
    tuned.station.Stop();
    EXPECT_EQ(tuned.events, "start;audio;end;error;silence;");
}

TEST_F(Radio, GivesUpOnAFrozenServerAndNeverWaitsForIt) {
    // The stopped process keeps its port, so a connection can be made but gets no answer.
    icecast.Freeze();
    Tuned tuned(icecast.Url("tone.mp3"));
    // The constructor has already called Play, so the station is stopped first and the short
    // timeout set before the next attempt.
    tuned.station.Stop();
    tuned.station.timeout = 200ms;
    tuned.station.Play();
    ASSERT_TRUE(tuned.Fails());
    EXPECT_THAT(tuned.error, HasSubstr("timed out"));

    // Were this connection waited for, the test would never end.
    tuned.station.timeout = 24h;
    // The station is destroyed at the end of this test while the server is still frozen, so its
    // destructor must abandon the attempt.
    tuned.station.Play();
}

}  // namespace
