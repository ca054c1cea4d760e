#pragma once

// Reads a recording back and lines its sound up with its picture using the
// simulated camera's sync markers: each white picture carries the code of its
// second (its Cb value), each beep the same code (its pitch), and a picture is
// paired with the beep of the same code nearest to it, so offsets of several
// seconds are measured as they are. A marker is a white picture or a beep, or
// both when they pair, where the other track could hold its pair; a white
// picture repeated into the slots after it (a camera stall) is one marker, and
// there are never more markers than whole seconds in both tracks. The analysis
// fails when fewer than 95 % of the markers find their pair.

#include <string>
#include <vector>

namespace orlo_bench {

struct AvSyncMarker {
    double at_s = 0;
    int code = -1;
};

struct AvSyncAnalysis {
    bool ok = false;
    std::string error;
    std::string video_codec;
    std::string audio_codec;
    int audio_channels = 0;
    int audio_rate = 0;
    double video_seconds = 0;
    double audio_seconds = 0;
    std::vector<AvSyncMarker> white_frames;  // presentation times, first of each run
    std::vector<AvSyncMarker> beeps;         // onsets in the decoded sound
    int markers = 0;                         // paired, plus unpaired marks the other track spans
    std::vector<double> offsets_ms;          // picture minus sound, per paired marker
    int paired() const { return static_cast<int>(offsets_ms.size()); }
};

AvSyncAnalysis AnalyzeAvSync(const std::string& path);

}  // namespace orlo_bench
