#pragma once

// Figures the preview measures share: what the camera sent (from the recording of its
// packets), FFmpeg decoding the same packets, and the trend of resident memory.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orlo_bench {

// The packets a recording of the camera's stream holds.
struct PacketTimes {
    int width = 0;
    int height = 0;
    double frame_rate = 0;
    long packets = 0;
    // Capture slots between the first and the last packet that hold no packet: pictures
    // the camera never delivered, which the previewer cannot have dropped.
    long long missed = 0;
};
PacketTimes ReadPacketTimes(const std::string& path);

// FFmpeg's command-line tool decoding the recording to nothing, its CPU time without its
// process start-up (its own -benchmark report), per packet.
struct DecodeReference {
    double cpu_ms_per_frame = 0;  // 0 when the tool failed
};
DecodeReference DecodeOnlyReference(const std::string& path);

// Resident memory over time; the growth per minute is the least-squares slope, over the
// samples after the first minute when the run lasts three minutes or more (buffers and
// caches fill up in that first minute).
class RssTrend {
public:
    void Sample(double minute, double mib);
    double First() const { return samples_.empty() ? 0 : samples_.front().second; }
    double Last() const { return samples_.empty() ? 0 : samples_.back().second; }
    double SlopePerMinute() const;

private:
    std::vector<std::pair<double, double>> samples_;
};

}  // namespace orlo_bench
