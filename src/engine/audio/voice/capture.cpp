#include "engine/audio/voice/capture.h"

#include <opus.h>

#include <utility>

#include "voice_wire/messages.h"

namespace {

constexpr int BITS_PER_SECOND = 40000;
// From 5 up, the encoder adds a pitch pre-filter, which took two fifths of its time.
constexpr int COMPLEXITY = 4;
// Makes frames lean less on those before them, so that the sound recovers sooner from a loss.
constexpr int EXPECTED_LOSS_PERCENT = 5;

OpusEncoder* CreateEncoder() {
    // At this bit rate the low-delay mode serves speech well, for less processor time than the speech mode.
    OpusEncoder* encoder = opus_encoder_create(SAMPLE_RATE, 1, OPUS_APPLICATION_RESTRICTED_LOWDELAY, nullptr);
    if (!encoder) throw std::bad_alloc();
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(BITS_PER_SECOND));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(COMPLEXITY));
    opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC(EXPECTED_LOSS_PERCENT));
    // The echo canceller leaves nothing above this band, and a packet that says so is quicker to decode.
    opus_encoder_ctl(encoder, OPUS_SET_MAX_BANDWIDTH(OPUS_BANDWIDTH_WIDEBAND));
    return encoder;
}

}  // namespace

std::shared_ptr<void> VoiceDevices::OpenSystemMicrophone(SoundDevice::Recording hear) {
    return std::shared_ptr<SoundDevice>(new SoundDevice(SoundDevice::Microphone(std::move(hear))));
}

VoiceCapture::VoiceCapture(const VoiceDevices& devices, const std::atomic<bool>& muted, Send send)
    : mixer(devices.mixer), muted(muted), send(std::move(send)), encoder(CreateEncoder(), opus_encoder_destroy) {
    microphone = std::async(std::launch::async, devices.openMicrophone,
                            [this](std::span<const int16_t> samples) { Record(samples); });
    mixer.AddTap(echoCanceller);
}

VoiceCapture::~VoiceCapture() { mixer.RemoveTap(echoCanceller); }

void VoiceCapture::Record(std::span<const int16_t> samples) {
    for (const int16_t sample : samples) {
        recorded[recordedSamples++] = sample;
        if (recordedSamples == recorded.size()) FinishFrame();
    }
}

void VoiceCapture::FinishFrame() {
    recordedSamples = 0;
    ++frameNumber;
    // The canceller goes on learning the room while the user is muted.
    const SpeechFrame frame = echoCanceller.Clean(recorded);
    // The frame in which the mute ended still holds sound from before.
    const bool beganMuted = std::exchange(wasMuted, muted);
    if (beganMuted || wasMuted) return;

    meter.Measure(frame);
    std::array<unsigned char, VoiceSpeech::MAX_OPUS_BYTES> packet;
    const int size = opus_encode(encoder.get(), frame.data(), SPEECH_FRAME_SAMPLES, packet.data(), packet.size());
    if (size > 0) send(frameNumber, std::string(packet.begin(), packet.begin() + size));
}
