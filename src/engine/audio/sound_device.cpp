/*
 * Opens the default loudspeaker or microphone through SDL and hands its raw blocks on as typed
 * spans. Each factory wraps the caller's function in one that takes bytes; the constructor opens
 * the device and starts it, and the destructor closes it.
 */
#include "engine/audio/sound_device.h"

#include <SDL.h>

#include <mutex>

namespace {

// SDL's table of open devices is not safe to change from two threads.
std::mutex deviceTable;

// Call it with `deviceTable` locked, so that two threads do not initialise SDL's audio at once.
// The hints come first because SDL reads them while starting up or opening a device.
bool StartSdl() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Interlock");
    return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

template <typename Sample>
std::span<Sample> Samples(void* block, std::size_t bytes) {
    // A loudspeaker block of 3840 bytes holds 480 frames of 8 bytes each.
    return {static_cast<Sample*>(block), bytes / sizeof(Sample)};
}

}  // namespace

SoundDevice SoundDevice::Loudspeaker(Playback fill) {
    return {Direction::Out,
            [fill = std::move(fill)](void* block, std::size_t bytes) { fill(Samples<StereoFrame>(block, bytes)); }};
}

SoundDevice SoundDevice::Microphone(Recording hear) {
    return {Direction::In,
            [hear = std::move(hear)](void* block, std::size_t bytes) { hear(Samples<std::int16_t>(block, bytes)); }};
}

SoundDevice::SoundDevice(Direction direction, Transfer transfer) : transfer(std::move(transfer)) {
    const bool records = direction == Direction::In;
    SDL_AudioSpec format{};
    format.freq = SAMPLE_RATE;
    format.format = records ? AUDIO_S16SYS : AUDIO_F32SYS;
    format.channels = records ? 1 : 2;
    format.samples = records ? RECORDING_BLOCK_FRAMES : BLOCK_FRAMES;
    // SDL keeps this address for the callback, so the object must not move. The factories return
    // it in place, without a copy.
    format.userdata = this;
    format.callback = [](void* self, Uint8* block, int bytes) {
        static_cast<SoundDevice*>(self)->transfer(block, static_cast<std::size_t>(bytes));
    };

    const std::lock_guard lock(deviceTable);
    if (!StartSdl()) return;
    // The null name picks the default device. As no changes to the format are allowed, SDL
    // converts where needed and the callback can rely on the sample type. A failure gives 0, which
    // IsOpen reports as false.
    id = SDL_OpenAudioDevice(nullptr, records, &format, nullptr, 0);
    // SDL opens devices paused.
    if (IsOpen()) SDL_PauseAudioDevice(id, 0);
}

SoundDevice::~SoundDevice() {
    if (IsOpen()) {
        const std::lock_guard lock(deviceTable);
        // Waits for a running callback, which still needs `transfer`; that member is destroyed
        // only after this body.
        SDL_CloseAudioDevice(id);
    }
    // SDL frees what it keeps for a thread only when it started that thread itself.
    SDL_TLSCleanup();
}
