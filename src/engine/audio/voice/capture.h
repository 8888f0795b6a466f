#pragma once

#include <future>

#include "engine/audio/sound_device.h"
#include "engine/audio/voice/echo_canceller.h"

struct OpusEncoder;

// Where speech comes from and where it goes: the system's devices unless others are given.
struct VoiceDevices {
    // The microphone records for as long as the result is held.
    using OpenMicrophone = std::function<std::shared_ptr<void>(SoundDevice::Recording)>;
    static std::shared_ptr<void> OpenSystemMicrophone(SoundDevice::Recording hear);

    Mixer& mixer = Mixer::Shared();
    OpenMicrophone openMicrophone = OpenSystemMicrophone;
};

// Holds the microphone open and turns what it hears into Opus packets. Without a microphone it does nothing.
class VoiceCapture {
public:
    // Called on the microphone's thread.
    using Send = std::function<void(uint32_t frame, std::string opus)>;

    VoiceCapture(const VoiceDevices& devices, const std::atomic<bool>& muted, Send send);
    ~VoiceCapture();

    double TakeEnergy() { return meter.Take(); }

private:
    void Record(std::span<const int16_t> samples);
    void FinishFrame();

    Mixer& mixer;
    const std::atomic<bool>& muted;
    Send send;
    EchoCanceller echoCanceller;
    EnergyMeter meter;
    std::unique_ptr<OpusEncoder, void (*)(OpusEncoder*)> encoder;
    SpeechFrame recorded{};
    size_t recordedSamples = 0;
    uint32_t frameNumber = 0;
    bool wasMuted = false;
    // Opening can take a second. Declared last, so that it is closed before anything that it uses goes.
    std::future<std::shared_ptr<void>> microphone;
};
