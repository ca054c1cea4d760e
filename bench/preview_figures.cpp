/*
 * Works out figures about a video file and a process's memory. Packet timestamps, read without
 * decoding, give the frame rate and the capture slots left empty; the packet count then divides
 * the CPU time of an FFmpeg decoding run into a cost per frame. Separately, memory samples
 * gathered over time are reduced to a growth rate.
 */
#include "preview_figures.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

#include "process_tools.h"

namespace orlo_bench {

// A file that cannot be opened or probed gives the default result. Only stream 0 is read.
PacketTimes ReadPacketTimes(const std::string& path) {
    PacketTimes times;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return times;
    if (avformat_find_stream_info(input, nullptr) < 0 || input->nb_streams < 1) {
        avformat_close_input(&input);
        return times;
    }
    const AVStream* stream = input->streams[0];
    times.width = stream->codecpar->width;
    times.height = stream->codecpar->height;
    // The base rate every timestamp falls on: an average would count the gaps in.
    if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0)
        times.frame_rate = av_q2d(stream->r_frame_rate);
    else if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        times.frame_rate = av_q2d(stream->avg_frame_rate);
    std::vector<std::int64_t> pts;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == 0) {
            ++times.packets;
            if (packet->pts != AV_NOPTS_VALUE) pts.push_back(packet->pts);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // One capture slot in the stream's ticks: the frame interval, else the closest two
    // packets (a camera never sends two pictures in one slot).
    double slot = 0;
    // At 30 fps with a time base of 1/1000, a slot is about 33.3 ticks.
    if (times.frame_rate > 0) slot = 1.0 / times.frame_rate / av_q2d(stream->time_base);
    for (std::size_t i = 1; slot <= 0 && i < pts.size(); ++i) {
        const double gap = static_cast<double>(pts[i] - pts[i - 1]);
        if (gap > 0 && (slot <= 0 || gap < slot)) slot = gap;
    }
    for (std::size_t i = 1; slot > 0 && i < pts.size(); ++i) {
        // Rounding absorbs timestamp jitter: a step of 100 ticks over 33.3 is 3 slots, so 2 were
        // missed.
        const long long slots = std::llround((pts[i] - pts[i - 1]) / slot);
        if (slots > 1) times.missed += slots - 1;
    }
    avformat_close_input(&input);
    return times;
}

DecodeReference DecodeOnlyReference(const std::string& path) {
    DecodeReference reference;
    const PacketTimes times = ReadPacketTimes(path);
    const ToolCost cost = RunFfmpegBenchmark({"-i", path, "-map", "0:v:0", "-f", "null", "-"});
    // Without a CPU time or packets the reference keeps its default.
    if (cost.cpu_ms > 0 && times.packets > 0) reference.cpu_ms_per_frame = cost.cpu_ms / times.packets;
    return reference;
}

// Negative readings are left out so that they cannot bend the slope.
void RssTrend::Sample(double minute, double mib) {
    if (mib >= 0) samples_.emplace_back(minute, mib);
}

// Least-squares slope of memory over minutes: 100, 102 and 104 MiB at minutes 0, 1 and 2 give 2.
double RssTrend::SlopePerMinute() const {
    if (samples_.size() < 2) return 0;
    // Runs reaching minute 3 leave out their first minute, so start-up growth does not count as a
    // trend; shorter runs keep every sample.
    const bool skip_first_minute = samples_.back().first >= 3.0;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : samples_) {
        if (skip_first_minute && x < 1.0) continue;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // Zero when the samples share one time, where no slope exists.
    const double spread = n * sxx - sx * sx;
    return n >= 2 && spread > 0 ? (n * sxy - sx * sy) / spread : 0;
}

}  // namespace orlo_bench
