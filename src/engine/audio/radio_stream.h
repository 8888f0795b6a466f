#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/sound_source.h"

// One connection to a station. A thread of its own keeps a few seconds of sound ready for the mixer, so that
// neither the frame nor the audio thread ever waits for the network.
class RadioStream final : public SoundSource {
public:
    struct Status {
        bool buffering = true;
        double bufferedShare = 0;  // of what is gathered before the sound starts or goes on
        double secondsPlayed = 0;
        QString title;
        QString error;  // why the connection ended; empty while it lasts
    };

    RadioStream(const QString& url, std::chrono::milliseconds timeout, float volume);

    Status CurrentStatus() const;
    void SetVolume(float volume);

    // Returns at once. Destruction waits for the thread, so it is best left until the status shows an error.
    void Disconnect() { receiver.request_stop(); }

    bool MixInto(std::span<StereoFrame> mix) override;

private:
    void Receive(const std::string& url, std::chrono::milliseconds timeout, const std::stop_token& stop);

    mutable std::mutex mutex;
    std::condition_variable_any drained;
    std::deque<StereoFrame> buffer;
    Status status;
    float volume;
    float gain = 0;
    std::jthread receiver;
};
