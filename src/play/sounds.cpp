// Every sound here is something being struck: a few resonances that die away, each at its own pace. Cardboard has
// short, unrelated ones and a breath of noise; a chime has long ones that are nearly in tune with each other.

#include "play/sounds.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {

struct Resonance {
    double ratio;  // to the pitch of the strike
    double level;
    double decaySeconds;
};

constexpr Resonance CARDBOARD[] = {{1, 1, 0.016}, {1.72, 0.6, 0.011}, {2.9, 0.4, 0.007}, {4.6, 0.22, 0.004}};
constexpr Resonance WOODEN_BAR[] = {{1, 1, 0.07}, {3.98, 0.12, 0.02}};
constexpr Resonance CHIME[] = {{1, 1, 0.45}, {1.003, 0.35, 0.55}, {2, 0.22, 0.25}, {4.01, 0.07, 0.09}};

constexpr double ATTACK_SECONDS = 0.0012;
constexpr double SILENT = 1e-4;
constexpr double FADE_OUT_SHARE = 0.2;

// Pitches are counted in semitones from middle C.
double Hertz(int semitones) {
    constexpr double MIDDLE_C = 261.63;
    return MIDDLE_C * std::exp2(semitones / 12.0);
}

std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * SAMPLE_RATE); }

double DecayPerFrame(double seconds) { return std::exp(-1 / (seconds * SAMPLE_RATE)); }

double RadiansPerFrame(double hertz) { return 2 * std::numbers::pi * hertz / SAMPLE_RATE; }

class Track {
public:
    explicit Track(double seconds) : samples(Frames(seconds)) {}

    void Strike(double at, std::span<const Resonance> body, double hertz, double level) {
        for (const Resonance& resonance : body) {
            const auto turn = std::polar(1.0, RadiansPerFrame(hertz * resonance.ratio));
            std::complex<double> phase = 1;
            AddDecaying(at, level * resonance.level, resonance.decaySeconds, [&] { return (phase *= turn).imag(); });
        }
    }

    // Noise without its part above `hertz`: two surfaces meeting.
    void Brush(double at, double decaySeconds, double hertz, double level) {
        const double follow = 1 - std::exp(-RadiansPerFrame(hertz));
        std::uniform_real_distribution<double> white(-1, 1);
        double once = 0;
        double twice = 0;
        AddDecaying(at, level, decaySeconds, [&] {
            once += follow * (white(random) - once);
            return twice += follow * (once - twice);
        });
    }

    Clip Finish(float peak) {
        const float loudest = std::abs(std::ranges::max(samples, {}, [](float sample) { return std::abs(sample); }));
        const double fadeFrames = FADE_OUT_SHARE * static_cast<double>(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double fade = std::min(1.0, static_cast<double>(samples.size() - 1 - i) / fadeFrames);
            samples[i] *= static_cast<float>(fade) * peak / loudest;
        }
        return Clip(std::move(samples));
    }

private:
    void AddDecaying(double at, double level, double decaySeconds, auto nextSample) {
        const double decay = DecayPerFrame(decaySeconds);
        const double attack = DecayPerFrame(ATTACK_SECONDS);
        double held = 1;
        for (std::size_t i = Frames(at); i < samples.size() && level > SILENT; ++i) {
            samples[i] += static_cast<float>(level * (1 - held) * nextSample());
            level *= decay;
            held = held > SILENT ? held * attack : 0;
        }
    }

    std::vector<float> samples;
    std::minstd_rand random;
};

Clip SetDown() {
    Track track(0.12);
    track.Strike(0, CARDBOARD, 190, 1);
    track.Brush(0, 0.014, 1200, 2);
    return track.Finish(0.22f);
}

// The knob catches, and a moment later the piece drops in.
void AddSnap(Track& track, double hertz) {
    constexpr double DROP_DELAY = 0.028;
    track.Strike(0, CARDBOARD, hertz * 1.9, 0.35);
    track.Brush(0, 0.003, 5000, 0.6);
    track.Strike(DROP_DELAY, CARDBOARD, hertz, 1);
    track.Brush(DROP_DELAY, 0.006, 3200, 1.4);
}

Clip Snapped() {
    Track track(0.16);
    AddSnap(track, 520);
    return track.Finish(0.4f);
}

Clip Placed() {
    Track track(0.4);
    AddSnap(track, 330);
    track.Strike(0.03, WOODEN_BAR, Hertz(19), 0.3);
    return track.Finish(0.45f);
}

Clip Chimes(std::initializer_list<int> notes, double secondsApart, double seconds) {
    Track track(seconds);
    double at = 0;
    for (const int note : notes) {
        // High notes are struck more lightly, as the ear favours them.
        track.Strike(at, CHIME, Hertz(note), std::sqrt(Hertz(0) / Hertz(note)));
        at += secondsApart;
    }
    return track.Finish(0.9f);
}

}  // namespace

const PuzzleSounds& PuzzleSounds::Shared() {
    static const PuzzleSounds sounds{
        .sound_deactivate_piece = SetDown(),
        .sound_piece_placed = Placed(),
        .sound_snapped_outside = Snapped(),
        .sound_solved_1 = Chimes({7, 12, 14, 19, 21, 26}, 0.12, 2.2),
        .sound_solved_2 = Chimes({-12, 0, 7, 16, 19, 24, 28}, 0.03, 2.8),
    };
    return sounds;
}
