/*
 * Turns packets into steady sound: Receive files each one in the jitter buffer under its time, and
 * MixInto draws samples, decoding another frame whenever the last is used up. The mutex is held
 * only around the jitter buffer, so decoding does not hold up the thread that delivers packets.
 */
#include "engine/audio/voice/speaker.h"

#include <opus.h>
#include <speex/speex_jitter.h>

#include "voice_wire/messages.h"

namespace {

// A longer gap is no loss: the speaker has gone silent.
constexpr int MAX_CONCEALED_FRAMES = 6;
// Packets are held this much longer than has lately been necessary.
constexpr int MARGIN_SAMPLES = SPEECH_FRAME_SAMPLES / 2;

}  // namespace

VoiceSpeaker::VoiceSpeaker()
    : jitterBuffer(jitter_buffer_init(SPEECH_FRAME_SAMPLES), jitter_buffer_destroy),
      decoder(opus_decoder_create(SAMPLE_RATE, 1, nullptr), opus_decoder_destroy) {
    if (!jitterBuffer || !decoder) throw std::bad_alloc();
    int margin = MARGIN_SAMPLES;
    jitter_buffer_ctl(jitterBuffer.get(), JITTER_BUFFER_SET_MARGIN, &margin);
}

void VoiceSpeaker::Receive(uint32_t frameNumber, std::string opus) {
    const JitterBufferPacket packet{.data = opus.data(),
                                    .len = static_cast<uint32_t>(opus.size()),
                                    .timestamp = frameNumber * SPEECH_FRAME_SAMPLES,
                                    .span = SPEECH_FRAME_SAMPLES};
    const std::lock_guard lock(mutex);
    // The jitter buffer copies the bytes, as it has been given no destroy callback, so `opus` may
    // go when this returns.
    jitter_buffer_put(jitterBuffer.get(), &packet);
}

bool VoiceSpeaker::MixInto(std::span<StereoFrame> mix) {
    for (StereoFrame& output : mix) {
        // The position outlasts the call, so a mix need not be a whole number of frames long. It
        // starts at the end, which makes the first call decode.
        if (playedSamples == frame.size()) DecodeNextFrame();
        const float sample = frame[playedSamples++];
        output.left += sample;
        output.right += sample;
    }
    return true;
}

// Empty when the packet that is due has not come.
std::string VoiceSpeaker::NextPacket() {
    std::array<char, VoiceSpeech::MAX_OPUS_BYTES> bytes;
    JitterBufferPacket packet{.data = bytes.data(), .len = bytes.size()};
    int32_t offset = 0;
    const std::lock_guard lock(mutex);
    const int result = jitter_buffer_get(jitterBuffer.get(), &packet, SPEECH_FRAME_SAMPLES, &offset);
    // Tells the buffer that a frame's time has passed, whether or not it gave a packet.
    jitter_buffer_tick(jitterBuffer.get());
    return {bytes.data(), result == JITTER_BUFFER_OK ? packet.len : 0};
}

void VoiceSpeaker::DecodeNextFrame() {
    playedSamples = 0;
    frame.fill(0);
    const std::string packet = NextPacket();
    // The packet is taken even while muted, so that the buffer keeps pace and unmuting does not
    // play old speech. After a packet, six missing ones in a row are concealed; the seventh leaves
    // the frame at zeros.
    if (muted || (packet.empty() && framesToConceal == 0)) return;

    // Given no bytes, the decoder continues the sound as it was going.
    framesToConceal = packet.empty() ? framesToConceal - 1 : MAX_CONCEALED_FRAMES;
    const int decoded = opus_decode_float(decoder.get(), reinterpret_cast<const unsigned char*>(packet.data()),
                                          static_cast<int>(packet.size()), frame.data(), SPEECH_FRAME_SAMPLES, 0);
    if (decoded > 0) meter.Measure(frame);
}
