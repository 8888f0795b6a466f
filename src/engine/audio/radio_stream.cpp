/*
 * Moves sound from a network thread to the audio thread through a buffer. Receive decodes into it
 * and pauses while it is full; MixInto takes frames out and wakes Receive. One mutex guards the
 * buffer, status, volume and gain. An error text in the status marks the end of the receiving
 * thread.
 */
#include "engine/audio/radio_stream.h"

#include <QStringDecoder>
#include <algorithm>

#include "engine/audio/stream_decoder.h"

namespace {

// 72,000 frames, or 1.5 seconds of sound.
constexpr std::size_t START_FRAMES = SAMPLE_RATE * 3 / 2;
constexpr std::size_t MAX_BUFFERED_FRAMES = SAMPLE_RATE * 10;
// The gain glides to the volume within a twentieth of a second, since a step would click.
constexpr float MAX_GAIN_STEP = 20.0f / SAMPLE_RATE;

// Streams do not say how their titles are encoded, and many still send Latin-1.
QString DecodeTitle(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error too, so such a title is read
    // as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return (utf8.hasError() ? QString::fromLatin1(bytes) : text).simplified();
}

}  // namespace

// The thread gets its own copy of the address, since the parameter is gone once the constructor
// returns. `receiver` is declared last, so the thread finds the other members ready.
RadioStream::RadioStream(const QString& url, std::chrono::milliseconds timeout, float volume)
    : volume(volume), receiver([this, address = url.toStdString(), timeout](const std::stop_token& stop) {
          Receive(address, timeout, stop);
      }) {}

RadioStream::Status RadioStream::CurrentStatus() const {
    const std::lock_guard lock(mutex);
    Status now = status;
    now.bufferedShare = std::min(1.0, static_cast<double>(buffer.size()) / START_FRAMES);
    return now;
}

void RadioStream::SetVolume(float newVolume) {
    const std::lock_guard lock(mutex);
    volume = newVolume;
}

bool RadioStream::MixInto(std::span<StereoFrame> mix) {
    const std::lock_guard lock(mutex);
    // The two thresholds prevent stuttering: a playing stream needs just one block, say 480
    // frames, but once it falls short it stays silent until 72,000 are gathered.
    status.buffering = buffer.size() < (status.buffering ? START_FRAMES : mix.size());
    if (status.buffering) {
        // The sound will glide in from silence when it resumes. Returning true keeps the silent
        // stream in the mixer.
        gain = 0;
        return true;
    }
    for (StereoFrame& frame : mix) {
        gain += std::clamp(volume - gain, -MAX_GAIN_STEP, MAX_GAIN_STEP);
        frame.left += buffer.front().left * gain;
        frame.right += buffer.front().right * gain;
        buffer.pop_front();
    }
    status.secondsPlayed += static_cast<double>(mix.size()) / SAMPLE_RATE;
    drained.notify_one();
    return true;
}

void RadioStream::Receive(const std::string& url, std::chrono::milliseconds timeout, const std::stop_token& stop) {
    // Stands when a stop request ends the loop. It must not be empty, because the station waits
    // for an error before it drops the stream.
    QString reason = "Disconnected";
    try {
        StreamDecoder decoder(url, timeout, stop);
        while (!stop.stop_requested()) {
            const auto frames = decoder.Read();
            const auto title = decoder.TakeTitle();
            // Locked only after the read, which may wait for the network, so that MixInto is not
            // held up.
            std::unique_lock lock(mutex);
            buffer.insert(buffer.end(), frames.begin(), frames.end());
            if (title) status.title = DecodeTitle(*title);
            // The stop token ends this wait too; otherwise a stream with a full buffer that is no
            // longer played would never finish.
            drained.wait(lock, stop, [this] { return buffer.size() < MAX_BUFFERED_FRAMES; });
        }
    } catch (const StreamError& error) {
        reason = error.what();
    }
    const std::lock_guard lock(mutex);
    status.error = reason;
}
