#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/voice/frame.h"

struct JitterBuffer_;
struct OpusDecoder;

// One other person's voice. Packets come from the network's thread late, out of order or not at all, and leave on the
// audio thread as steady sound: a jitter buffer holds them as long as the network makes necessary, and the decoder
// invents what is missing.
class VoiceSpeaker final : public SoundSource {
public:
    VoiceSpeaker();

    void Receive(uint32_t frameNumber, std::string opus);
    bool MixInto(std::span<StereoFrame> mix) override;

    double TakeEnergy() { return meter.Take(); }

    std::atomic<bool> muted = false;

private:
    std::string NextPacket();
    void DecodeNextFrame();

    std::mutex mutex;  // for the jitter buffer
    std::unique_ptr<JitterBuffer_, void (*)(JitterBuffer_*)> jitterBuffer;
    std::unique_ptr<OpusDecoder, void (*)(OpusDecoder*)> decoder;
    EnergyMeter meter;
    HeardFrame frame{};
    size_t playedSamples = SPEECH_FRAME_SAMPLES;
    int framesToConceal = 0;
};
