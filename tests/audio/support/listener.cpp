/*
 * Records what a mixer puts out and measures how strong one pitch is in its latest part, with two
 * helpers that wait in real time. A Listener is tapped into the mixer for its whole life, so the
 * mixer must outlive it. One mutex guards the recording, so a test can read while more sound
 * arrives.
 */
#include "audio/support/listener.h"

#include <SDL.h>

#include <QByteArray>

#include <complex>
#include <numbers>

using namespace std::chrono_literals;

Listener::Listener(Mixer& mixer) : mixer(mixer) { mixer.AddTap(*this); }

Listener::~Listener() { mixer.RemoveTap(*this); }

void Listener::Hear(std::span<const StereoFrame> output) {
    const std::lock_guard lock(mutex);
    heard.insert(heard.end(), output.begin(), output.end());
}

std::vector<StereoFrame> Listener::Heard() const {
    const std::lock_guard lock(mutex);
    return heard;
}

// Multiplies the left channel by a vector turning at the given pitch: that pitch adds up, while
// others mostly cancel. A tone of amplitude 0.2 sums to about 0.1 per frame, hence the doubling.
// Too short a recording counts as silence.
double Listener::Level(double hertz) const {
    constexpr std::size_t WINDOW = SAMPLE_RATE / 10;
    const std::lock_guard lock(mutex);
    if (heard.size() < WINDOW) return 0;
    std::complex<double> sum;
    double angle = 0;
    for (const StereoFrame& frame : std::span(heard).last(WINDOW)) {
        sum += static_cast<double>(frame.left) * std::polar(1.0, angle);
        angle += 2 * std::numbers::pi * hertz / SAMPLE_RATE;
    }
    return 2 * std::abs(sum) / WINDOW;
}

void UseAudioDriver(const char* name) {
    qputenv("SDL_AUDIODRIVER", name);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 || qstrcmp(SDL_GetCurrentAudioDriver(), name) == 0) return;
    // A device that the shared mixer still held would be closed under it.
    Eventually([] { return !Mixer::Shared().IsRunning(); });
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Eventually(const std::function<bool()>& condition) { return Within(60s, condition); }

bool Within(std::chrono::steady_clock::duration limit, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so even a limit of zero gives it one try.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}
