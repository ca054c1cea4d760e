#pragma once

// Reads a recording back and lines its sound up with its picture using the
// simulated camera's sync markers: each white frame is paired with the beep
// nearest to it.

#include <string>
#include <vector>

namespace orlo_bench {

struct AvSyncAnalysis {
    bool ok = false;
    std::string error;
    std::string video_codec;
    std::string audio_codec;
    int audio_channels = 0;
    int audio_rate = 0;
    double video_seconds = 0;
    double audio_seconds = 0;
    std::vector<double> white_frames_s;  // presentation times
    std::vector<double> beeps_s;         // onsets in the decoded sound
    std::vector<double> offsets_ms;      // picture minus sound, per paired marker
};

AvSyncAnalysis AnalyzeAvSync(const std::string& path);

}  // namespace orlo_bench
