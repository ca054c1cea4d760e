#include "av_sync_analysis.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <memory>

namespace orlo_bench {
namespace {

constexpr double kWhiteLuma = 220;      // mean luma of a marker frame (the picture's own stays far below)
constexpr float kBeepLevel = 0.02f;     // loud enough to be the beep, not coding noise
constexpr double kQuietBeforeBeep = 0.3;  // seconds of silence that must precede an onset
constexpr double kPairWindow = 0.5;       // a white frame and its beep are less apart than this

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Decoder = std::unique_ptr<AVCodecContext, CodecCloser>;

Decoder OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    Decoder decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

double MeanLuma(const AVFrame& frame) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < frame.height; y += 8) {
        const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < frame.width; x += 8, ++count) sum += row[x];
    }
    return count ? sum / static_cast<double>(count) : 0;
}

// First channel's samples as floats, whatever the decoder's format.
void AppendFirstChannel(const AVFrame& frame, std::vector<float>* out) {
    for (int i = 0; i < frame.nb_samples; ++i) {
        switch (frame.format) {
            case AV_SAMPLE_FMT_FLTP: out->push_back(reinterpret_cast<const float*>(frame.data[0])[i]); break;
            case AV_SAMPLE_FMT_FLT:
                out->push_back(reinterpret_cast<const float*>(frame.data[0])[i * frame.ch_layout.nb_channels]);
                break;
            case AV_SAMPLE_FMT_S16P: out->push_back(reinterpret_cast<const short*>(frame.data[0])[i] / 32768.0f); break;
            case AV_SAMPLE_FMT_S16:
                out->push_back(reinterpret_cast<const short*>(frame.data[0])[i * frame.ch_layout.nb_channels] / 32768.0f);
                break;
            default: return;
        }
    }
}

std::vector<double> BeepOnsets(const std::vector<float>& samples, int rate) {
    std::vector<double> onsets;
    const auto quiet_needed = static_cast<long>(kQuietBeforeBeep * rate);
    long quiet = quiet_needed;  // the file may start with a beep
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) < kBeepLevel) {
            ++quiet;
            continue;
        }
        if (quiet >= quiet_needed) onsets.push_back(static_cast<double>(i) / rate);
        quiet = 0;
    }
    return onsets;
}

}  // namespace

AvSyncAnalysis AnalyzeAvSync(const std::string& path) {
    AvSyncAnalysis result;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
        result.error = "cannot open " + path;
        return result;
    }
    Input input(raw);
    avformat_find_stream_info(input.get(), nullptr);
    const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video < 0 || audio < 0) {
        result.error = "the file needs a video and an audio stream";
        return result;
    }
    const AVStream* vs = input->streams[video];
    const AVStream* as = input->streams[audio];
    result.video_codec = avcodec_get_name(vs->codecpar->codec_id);
    result.audio_codec = avcodec_get_name(as->codecpar->codec_id);
    result.audio_channels = as->codecpar->ch_layout.nb_channels;
    result.audio_rate = as->codecpar->sample_rate;
    Decoder video_decoder = OpenDecoder(vs);
    Decoder audio_decoder = OpenDecoder(as);
    if (!video_decoder || !audio_decoder) {
        result.error = "no decoder";
        return result;
    }

    std::vector<float> sound;
    long frames = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input.get(), packet) >= 0) {
        if (packet->stream_index == video && packet->size > 0) {
            const double at = packet->pts == AV_NOPTS_VALUE ? frames / av_q2d(vs->avg_frame_rate)
                                                            : static_cast<double>(packet->pts) * av_q2d(vs->time_base);
            ++frames;
            if (avcodec_send_packet(video_decoder.get(), packet) >= 0 &&
                avcodec_receive_frame(video_decoder.get(), frame) >= 0) {
                if (MeanLuma(*frame) > kWhiteLuma) result.white_frames_s.push_back(at);
                av_frame_unref(frame);
            }
        } else if (packet->stream_index == audio && avcodec_send_packet(audio_decoder.get(), packet) >= 0) {
            while (avcodec_receive_frame(audio_decoder.get(), frame) >= 0) {
                AppendFirstChannel(*frame, &sound);
                av_frame_unref(frame);
            }
        }
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);

    const double frame_rate = av_q2d(vs->avg_frame_rate) > 0 ? av_q2d(vs->avg_frame_rate) : 1 / av_q2d(vs->time_base);
    result.video_seconds = frames / frame_rate;
    result.audio_seconds = result.audio_rate ? static_cast<double>(sound.size()) / result.audio_rate : 0;
    result.beeps_s = result.audio_rate ? BeepOnsets(sound, result.audio_rate) : std::vector<double>();
    for (const double white : result.white_frames_s) {
        double best = kPairWindow;
        double offset = 0;
        for (const double beep : result.beeps_s) {
            if (std::fabs(white - beep) < best) {
                best = std::fabs(white - beep);
                offset = white - beep;
            }
        }
        if (best < kPairWindow) result.offsets_ms.push_back(offset * 1000);
    }
    result.ok = true;
    return result;
}

}  // namespace orlo_bench
