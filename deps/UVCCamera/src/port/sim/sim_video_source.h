#pragma once

// The pictures of a simulated camera's stream, one packet at a time: JPEGs
// (4:2:2, full range, as UVC cameras send them) or raw pictures (NV12, YUYV, …)
// of a generated picture, or the video packets of a file. The camera's scene
// (sim_scene_picture.h) is drawn and encoded only when what it shows changed,
// at most for kScenePixelsPerSecond; a test pattern is made and encoded only
// for the first second and then replayed. Either way most frames cost a copy.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace sim {

// What a test chooses for one camera's video, through
// camera->WithFamily<sim::SimVideoSetup>(…). Read when a stream starts and
// before every frame.
struct SimVideoSetup {
    // Uncompressed pictures of this FFmpeg pixel format ("nv12", "yuyv422") instead of JPEGs.
    std::string raw_format;
    // Plays the video packets of this file at its own rate, looping, instead of a generated picture.
    std::string file;
    // A flat picture of these full-range Y, Cb and Cr values instead of the test pattern.
    std::optional<std::array<std::uint8_t, 3>> solid_yuv;
    // Opens at these sizes fail although the camera is free.
    std::vector<std::pair<int, int>> refused_sizes;
    // After this many frames the picture changes to the resize size; -1 never.
    int resize_after_frames = -1;
    int resize_width = 0;
    int resize_height = 0;
    // Frame number (from 0) sent as bytes that no decoder accepts; -1 none.
    int corrupt_frame = -1;
    // The writer holds frames back while set, as a stalled camera would.
    bool paused = false;
    // The next this many frames are captured and stamped on time but held back,
    // then sent together with the frame after them, as a driver's queue behind a
    // stalled reader; counts down as frames are held.
    int hold_frames = 0;
    // Also writes every packet sent into this file (the stream's container).
    std::string record_to;
};

// Where packets come from. Each call of Next fills packet with the next one.
class SimVideoSource {
public:
    virtual ~SimVideoSource() = default;
    // False when no packet can be made any more.
    virtual bool Next(AVPacket* packet) = 0;
    // What the stream header announces.
    virtual const AVCodecParameters* parameters() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual AVRational frame_rate() const = 0;
};

class SimCamera;

// A generated picture at this size and rate; nullptr when it cannot be made.
// With a camera (and neither a flat picture nor raw pictures chosen) it is the
// camera's scene drawn from its state; otherwise a test pattern.
std::unique_ptr<SimVideoSource> MakeGeneratedSource(int width, int height, int fps, const SimVideoSetup& setup,
                                                    SimCamera* camera = nullptr);
// The video packets of a file, looping; nullptr when it cannot be read.
std::unique_ptr<SimVideoSource> MakeFileSource(const std::string& path);

}  // namespace sim
