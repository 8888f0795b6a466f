#include "engine/audio/stream_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// The default of a megabyte would keep the listener waiting for seconds.
constexpr int PROBE_BYTES = 8192;
// A stream is joined in the middle of a frame, and may be damaged on the way.
constexpr int MAX_BAD_PACKETS_IN_A_ROW = 50;

// The library's error codes are vague ("Input/output error"); the reason is in what it logs just before.
thread_local std::string lastComplaint;

void KeepComplaint(void*, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) return;
    std::array<char, 256> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    lastComplaint = text.data();
    std::erase(lastComplaint, '\n');
}

std::string Describe(int code) {
    if (code == AVERROR_EOF) return "The stream ended";
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

int Check(int result, const std::string& step) {
    if (result >= 0) return result;
    throw StreamError(step + ": " + Describe(result) + (lastComplaint.empty() ? "" : " (" + lastComplaint + ")"));
}

std::optional<std::string> TakeTag(AVDictionary*& tags, const char* name) {
    const AVDictionaryEntry* entry = av_dict_get(tags, name, nullptr, 0);
    if (!entry) return std::nullopt;
    std::string value = entry->value;
    av_dict_set(&tags, name, nullptr, 0);
    return value;
}

}  // namespace

void StreamDecoder::Free::operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
void StreamDecoder::Free::operator()(AVFormatContext* input) const { avformat_close_input(&input); }
void StreamDecoder::Free::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void StreamDecoder::Free::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void StreamDecoder::Free::operator()(SwrContext* resampler) const { swr_free(&resampler); }

StreamDecoder::StreamDecoder(const std::string& url, std::chrono::milliseconds timeout, std::stop_token stop)
    : stop(std::move(stop)),
      resampler(swr_alloc()),
      packet(av_packet_alloc()),
      decoded(av_frame_alloc()),
      resampled(av_frame_alloc()) {
    static std::once_flag started;
    std::call_once(started, [] {
        av_log_set_callback(KeepComplaint);
        avformat_network_init();
    });
    Connect(url, timeout);
    OpenCodec();
}

void StreamDecoder::Connect(const std::string& url, std::chrono::milliseconds timeout) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        throw StreamError("Only http and https addresses can be played");
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "http,https,httpproxy,tcp,tls", 0);
    av_dict_set(&options, "format_whitelist", "mp3,aac,ogg", 0);
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "user_agent", "Interlock", 0);
    av_dict_set_int(&options, "rw_timeout", std::chrono::microseconds(timeout).count(), 0);
    av_dict_set_int(&options, "formatprobesize", PROBE_BYTES, 0);

    AVFormatContext* opened = avformat_alloc_context();
    opened->interrupt_callback = {
        [](void* token) -> int { return static_cast<std::stop_token*>(token)->stop_requested(); }, &stop};
    const int result = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    input.reset(opened);
    Check(result, "Could not open the stream");
}

void StreamDecoder::OpenCodec() {
    const auto tracks = std::span(input->streams, input->nb_streams);
    const auto sound = std::ranges::find(tracks, AVMEDIA_TYPE_AUDIO,
                                         [](const AVStream* stream) { return stream->codecpar->codec_type; });
    if (sound == tracks.end()) throw StreamError("The stream holds no sound");
    track = (*sound)->index;

    const std::string step = "Could not decode the stream";
    const AVCodec* decoder = avcodec_find_decoder((*sound)->codecpar->codec_id);
    codec.reset(avcodec_alloc_context3(decoder));
    Check(avcodec_parameters_to_context(codec.get(), (*sound)->codecpar), step);
    Check(avcodec_open2(codec.get(), decoder, nullptr), step);
}

std::span<const StereoFrame> StreamDecoder::Read() {
    frames.clear();
    lastComplaint.clear();
    av_packet_unref(packet.get());
    Check(av_read_frame(input.get(), packet.get()), "Could not read the stream");
    if (packet->stream_index == track && packet->size > 0) DecodePacket();
    return frames;
}

void StreamDecoder::DecodePacket() {
    const int result = avcodec_send_packet(codec.get(), packet.get());
    badPackets = result < 0 ? badPackets + 1 : 0;
    if (badPackets > MAX_BAD_PACKETS_IN_A_ROW) Check(result, "The stream is damaged");
    while (avcodec_receive_frame(codec.get(), decoded.get()) >= 0) Resample();
}

void StreamDecoder::Resample() {
    const auto convert = [this] {
        av_frame_unref(resampled.get());
        av_channel_layout_default(&resampled->ch_layout, 2);
        resampled->format = AV_SAMPLE_FMT_FLT;
        resampled->sample_rate = SAMPLE_RATE;
        return swr_convert_frame(resampler.get(), resampled.get(), decoded.get());
    };
    if (decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&decoded->ch_layout, decoded->ch_layout.nb_channels);
    }
    // A station may change its rate or channels between songs. A closed resampler sets itself up afresh.
    if (convert() < 0) {
        swr_close(resampler.get());
        Check(convert(), "Could not convert the stream");
    }
    const auto* first = reinterpret_cast<const StereoFrame*>(resampled->data[0]);
    frames.insert(frames.end(), first, first + resampled->nb_samples);
}

std::optional<std::string> StreamDecoder::TakeTitle() {
    if (auto title = TakeTag(input->metadata, "StreamTitle")) return title;
    AVDictionary*& oggTags = input->streams[track]->metadata;
    const auto artist = TakeTag(oggTags, "artist");
    const auto title = TakeTag(oggTags, "title");
    return artist && title ? *artist + " - " + *title : title;
}
