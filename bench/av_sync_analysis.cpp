#include "av_sync_analysis.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace orlo_bench {
namespace {

constexpr double kWhiteLuma = 220;      // mean luma of a marker frame (the picture's own stays far below)
constexpr double kFlatSpread = 12;      // a marker frame is flat: its luma varies less than this
constexpr float kBeepLevel = 0.02f;     // loud enough to be the beep, not coding noise
constexpr double kQuietBeforeBeep = 0.3;  // seconds of silence that must precede an onset
constexpr double kPitchWindow = 0.08;     // seconds of a beep whose pitch is measured
constexpr int kCodes = 16;                // the markers' codes repeat after this many seconds
constexpr double kPairWindow = kCodes / 2.0;  // a code pairs unambiguously within half its period
constexpr double kSameRun = 0.5;          // marks this close with one code are one marker
constexpr double kMinPairedShare = 0.95;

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

struct PlaneStats {
    double mean = 0;
    double spread = 0;  // largest distance of a sample from the mean
};

PlaneStats StatsOf(const AVFrame& frame, int plane, int width, int height) {
    std::vector<int> values;
    for (int y = 0; y < height; y += 8) {
        const std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
        for (int x = 0; x < width; x += 8) values.push_back(row[x]);
    }
    PlaneStats stats;
    if (values.empty()) return stats;
    double sum = 0;
    for (const int v : values) sum += v;
    stats.mean = sum / static_cast<double>(values.size());
    for (const int v : values) stats.spread = std::max(stats.spread, std::fabs(v - stats.mean));
    return stats;
}

// The code of a flat white marker frame, -1 for any other picture.
int MarkerCode(const AVFrame& frame) {
    const PlaneStats luma = StatsOf(frame, 0, frame.width, frame.height);
    if (luma.mean <= kWhiteLuma || luma.spread > kFlatSpread) return -1;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!format || format->nb_components < 3 || (format->flags & AV_PIX_FMT_FLAG_RGB)) return -1;
    const PlaneStats cb = StatsOf(frame, 1, AV_CEIL_RSHIFT(frame.width, format->log2_chroma_w),
                                  AV_CEIL_RSHIFT(frame.height, format->log2_chroma_h));
    const int code = static_cast<int>(std::lround((cb.mean - 64) / 8));
    return code >= 0 && code < kCodes ? code : -1;
}

// The code of the beep starting at sample from: its pitch by zero crossings.
int BeepCode(const std::vector<float>& samples, std::size_t from, int rate) {
    const std::size_t to = std::min(samples.size(), from + static_cast<std::size_t>(kPitchWindow * rate));
    std::size_t first = 0, last = 0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i - 1] < 0) == (samples[i] < 0)) continue;
        if (crossings == 0) first = i;
        last = i;
        ++crossings;
    }
    if (crossings < 3 || last <= first) return -1;
    const double hz = (crossings - 1) / 2.0 / (static_cast<double>(last - first) / rate);
    const int code = static_cast<int>(std::lround((hz - 500) / 100));
    return code >= 0 && code < kCodes ? code : -1;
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

// A beep cut by silence the recorder put in for lost sound starts again within the
// same marker: one onset.
std::vector<AvSyncMarker> BeepOnsets(const std::vector<float>& samples, int rate) {
    std::vector<AvSyncMarker> onsets;
    const auto quiet_needed = static_cast<long>(kQuietBeforeBeep * rate);
    long quiet = quiet_needed;  // the file may start with a beep
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) < kBeepLevel) {
            ++quiet;
            continue;
        }
        if (quiet >= quiet_needed) {
            const AvSyncMarker onset{static_cast<double>(i) / rate, BeepCode(samples, i, rate)};
            const bool same = !onsets.empty() && onsets.back().code == onset.code &&
                              onset.at_s - onsets.back().at_s < kSameRun;
            if (!same) onsets.push_back(onset);
        }
        quiet = 0;
    }
    return onsets;
}

// White pictures as markers, each at its first picture. A white picture repeated into
// the following slots, as the recorder fills a camera stall, stays one marker however
// long the run.
class WhiteRuns {
public:
    explicit WhiteRuns(std::vector<AvSyncMarker>* markers) : markers_(markers) {}
    void Picture(double at_s, int code) {
        if (code < 0) {
            in_run_ = false;
            return;
        }
        const bool same = !markers_->empty() && markers_->back().code == code &&
                          (in_run_ || at_s - last_white_s_ < kSameRun);
        if (!same) markers_->push_back({at_s, code});
        in_run_ = true;
        last_white_s_ = at_s;
    }

private:
    std::vector<AvSyncMarker>* markers_;
    bool in_run_ = false;
    double last_white_s_ = 0;
};

// Each white frame takes the beep of its code nearest to it, each beep once.
void PairMarkers(AvSyncAnalysis* result) {
    std::vector<bool> taken(result->beeps.size(), false);
    for (const AvSyncMarker& white : result->white_frames) {
        double best = kPairWindow;
        std::size_t chosen = result->beeps.size();
        for (std::size_t i = 0; i < result->beeps.size(); ++i) {
            const AvSyncMarker& beep = result->beeps[i];
            if (taken[i] || beep.code != white.code) continue;
            if (std::fabs(white.at_s - beep.at_s) < best) {
                best = std::fabs(white.at_s - beep.at_s);
                chosen = i;
            }
        }
        if (chosen == result->beeps.size()) {
            // Unpaired: a marker where the sound could have held its beep.
            if (white.at_s < result->audio_seconds) ++result->markers;
            continue;
        }
        taken[chosen] = true;
        result->offsets_ms.push_back((white.at_s - result->beeps[chosen].at_s) * 1000);
        ++result->markers;
    }
    for (std::size_t i = 0; i < result->beeps.size(); ++i) {
        if (!taken[i] && result->beeps[i].at_s < result->video_seconds) ++result->markers;
    }
    // One marker a second: more than the seconds both tracks hold are marks read twice.
    const double both = std::min(result->video_seconds, result->audio_seconds);
    result->markers = std::min(result->markers, static_cast<int>(std::ceil(both - 1e-9)));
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
    WhiteRuns whites(&result.white_frames);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input.get(), packet) >= 0) {
        if (packet->stream_index == video && packet->size > 0) {
            const double at = packet->pts == AV_NOPTS_VALUE ? frames / av_q2d(vs->avg_frame_rate)
                                                            : static_cast<double>(packet->pts) * av_q2d(vs->time_base);
            ++frames;
            if (avcodec_send_packet(video_decoder.get(), packet) >= 0 &&
                avcodec_receive_frame(video_decoder.get(), frame) >= 0) {
                whites.Picture(at, MarkerCode(*frame));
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
    result.beeps = result.audio_rate ? BeepOnsets(sound, result.audio_rate) : std::vector<AvSyncMarker>();
    PairMarkers(&result);
    if (result.markers == 0) {
        result.error = "no marker in the recording";
        return result;
    }
    if (result.paired() < kMinPairedShare * result.markers) {
        result.error = "only " + std::to_string(result.paired()) + " of " + std::to_string(result.markers) +
                       " markers paired";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace orlo_bench
