/*
 * Checks the mixer's output both as SDL's disk driver writes it to a file and as a Listener hears
 * it without a device. Sources add their samples to a shared block, and the mixer limits the sum.
 * Results are polled for, since they do not come at once.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "audio/support/listener.h"
#include "engine/audio/clip.h"

using namespace std::chrono_literals;

namespace {

struct Steady final : SoundSource {
    explicit Steady(float level) : level(level) {}

    bool MixInto(std::span<StereoFrame> mix) override {
        // Adding to the frame, not setting it, keeps what other sources have put there.
        for (StereoFrame& frame : mix) frame = {frame.left + level, frame.right + level};
        return true;
    }

    const float level;
};

bool ComesTo(const Listener& listener, float level) {
    return Eventually([&] {
        const auto heard = listener.Heard();
        return !heard.empty() && std::abs(heard.back().left - level) < 1e-3f;
    });
}

TEST(Mixer, PlaysAClipWholeOnTheDeviceAndThenLetsGoOfIt) {
    const QTemporaryDir folder;
    QFile device(folder.filePath("out.raw"));
    // SDL's disk driver takes its output path from this variable, so it is set before anything
    // plays.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(device.fileName()));
    UseAudioDriver("disk");
    Mixer mixer(50ms);
    EXPECT_FALSE(device.exists());

    Clip(std::vector<float>(1000, 0.5f)).Play(0.5f, -0.5f, mixer);
    // The file is read only once the mixer has stopped running and writes no more.
    ASSERT_TRUE(Eventually([&] { return device.exists() && !mixer.IsRunning(); }));

    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    std::vector<StereoFrame> frames(device.size() / sizeof(StereoFrame));
    device.read(reinterpret_cast<char*>(frames.data()), device.size());
    // Silence around the clip is dropped; exactly its 1000 samples must remain.
    std::erase_if(frames, [](StereoFrame frame) { return frame.left == 0; });
    ASSERT_EQ(frames.size(), 1000u);
    // 0.5 * 0.5 on the left, and half of that on the right for the balance of -0.5.
    EXPECT_EQ(frames.back().left, 0.25f);
    EXPECT_EQ(frames.back().right, 0.125f);
}

TEST(Mixer, AddsSourcesWithinFullScaleEvenWithoutADevice) {
    UseAudioDriver("none");
    Mixer mixer;
    const Listener listener(mixer);
    const auto loud = std::make_shared<Steady>(3);

    mixer.Play(std::make_shared<Steady>(0.25f));
    mixer.Play(std::make_shared<Steady>(0.5f));
    EXPECT_TRUE(ComesTo(listener, 0.75f));
    mixer.Play(loud);
    // The sum of 3.75 is held at 1.
    EXPECT_TRUE(ComesTo(listener, 1));
    mixer.Stop(*loud);
    EXPECT_TRUE(ComesTo(listener, 0.75f));
}

}  // namespace
