/*
 * Synthesizes a buzz sample by sample, and encodes sound by handing it whole to a VoiceCapture
 * whose microphone is a lambda.
 */
#include "voice/support/recording.h"

#include <cmath>
#include <numbers>
#include <random>

#include "engine/audio/voice/capture.h"

std::vector<int16_t> VoiceLikeSound(double seconds) {
    constexpr double TURN = 2 * std::numbers::pi;
    std::vector<int16_t> sound(static_cast<size_t>(seconds * SAMPLE_RATE));
    std::minstd_rand random;
    std::normal_distribution<double> breath(0, 150);
    double phase = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        // The pitch swings between 150 and 210 Hz once a second. Adding up the phase keeps the
        // wave unbroken while the pitch moves.
        phase += TURN * (180 + 30 * std::sin(TURN * i / SAMPLE_RATE)) / SAMPLE_RATE;
        double sample = breath(random);
        // Overtone n has the amplitude 2500 / n, so even at their highest the twelve sum to under
        // 7800, far inside int16_t.
        for (int overtone = 1; overtone <= 12; ++overtone) sample += 2500 * std::sin(overtone * phase) / overtone;
        sound[i] = static_cast<int16_t>(sample);
    }
    return sound;
}

std::vector<std::string> Encode(std::span<const int16_t> sound) {
    std::vector<std::string> packets;
    Mixer mixer;
    const std::atomic<bool> muted = false;
    const auto hearAll = [sound](const SoundDevice::Recording& hear) {
        hear(sound);
        return nullptr;
    };
    // Its end waits for the microphone.
    VoiceCapture({mixer, hearAll}, muted, [&](uint32_t, std::string opus) { packets.push_back(std::move(opus)); });
    return packets;
}
