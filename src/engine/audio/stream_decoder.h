#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/audio/sound_source.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

struct StreamError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns an MP3, AAC or Ogg stream on the web into frames for the mixer. Its calls wait for the network until
// `timeout` has passed in silence or a stop is requested, and throw a StreamError when the stream cannot go on.
class StreamDecoder {
public:
    StreamDecoder(const std::string& url, std::chrono::milliseconds timeout, std::stop_token stop);

    // The sound of the next packet, which may be none. Valid until the next call.
    std::span<const StereoFrame> Read();

    // The title that the stream has announced since the last call, in whatever encoding it came.
    std::optional<std::string> TakeTitle();

private:
    struct Free {
        void operator()(AVCodecContext* codec) const;
        void operator()(AVFormatContext* input) const;
        void operator()(AVFrame* frame) const;
        void operator()(AVPacket* packet) const;
        void operator()(SwrContext* resampler) const;
    };
    template <typename T>
    using Owned = std::unique_ptr<T, Free>;

    void Connect(const std::string& url, std::chrono::milliseconds timeout);
    void OpenCodec();
    void DecodePacket();
    void Resample();

    std::stop_token stop;
    Owned<AVFormatContext> input;
    Owned<AVCodecContext> codec;
    Owned<SwrContext> resampler;
    Owned<AVPacket> packet;
    Owned<AVFrame> decoded;
    Owned<AVFrame> resampled;
    std::vector<StereoFrame> frames;
    int track = 0;
    int badPackets = 0;
};
