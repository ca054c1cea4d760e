#pragma once

// A simulated camera's video as a UVC camera delivers it: 4:2:2 JPEGs (or raw
// NV12) written in real time, each packet stamped in microseconds with its
// capture slot's time on the simulated clock (the clock the microphone stamps
// its buffers on), into a socket that FFmpeg reads as the NUT container on
// "pipe:<fd>". A frame the writer sends late keeps its late slot, so the
// stream shows a gap as a real camera's timestamps would; frames held back
// (SimVideoSetup::hold_frames) keep their on-time stamps and arrive together. While a stream runs the camera reports its video
// stream as running (status byte 3) and its size and rate on selector 28, and
// a second stream is refused as busy. The stream ends (the reader sees the end
// of the input) when the camera is unplugged or changes its USB personality.
// Tests pick the picture and faults per camera with SimVideoSetup.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "port/sim/sim_sync_markers.h"
#include "port/sim/sim_video_source.h"
#include "port/status.h"
#include "port/video_input.h"

struct AVFormatContext;
struct AVPacket;

namespace sim {

class SimCamera;

class SimVideoStream {
public:
    // 0 in a field of format means 1920x1080 or 30 frames per second.
    static HRESULT Start(std::shared_ptr<SimCamera> camera, const port::VideoFormatRequest& format,
                         std::shared_ptr<SimVideoStream>* stream);

    SimVideoStream(const SimVideoStream&) = delete;
    SimVideoStream& operator=(const SimVideoStream&) = delete;
    // Stops the writer and closes both ends; the reader must be done with its end.
    ~SimVideoStream();

    int read_fd() const { return read_fd_; }
    // The input FFmpeg opens for this stream; it keeps the stream alive.
    static port::VideoInput InputFor(const std::shared_ptr<SimVideoStream>& stream);

    // CPU time spent by every stream's writer so far, so that a measurement of
    // the reader can leave the stand-in out.
    static std::int64_t WriterCpuNanoseconds();

private:
    SimVideoStream(std::shared_ptr<SimCamera> camera, SimVideoSetup setup, std::unique_ptr<SimVideoSource> source);
    bool OpenMuxer();
    void Run();
    bool WriteFrame(std::int64_t slot);
    bool SendPacket(AVPacket* packet);
    // The next picture, captured at the given time: white when sync markers are
    // on and it is the frame nearest to a whole second (see
    // port/sim/sim_sync_markers.h).
    bool NextPicture(AVPacket* packet, std::chrono::nanoseconds captured);
    std::int64_t NextSlot(std::int64_t made, std::int64_t due);
    bool MarkersShown();
    std::chrono::nanoseconds FramePeriod() const;
    bool ApplySizeChange(int frame);
    bool WriteAll(const std::uint8_t* data, std::size_t size);
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);
    bool Paused();
    bool TakeHold();
    static int WriteToSocket(void* opaque, std::uint8_t* data, int size);

    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
    SimVideoSetup setup_;
    std::unique_ptr<SimVideoSource> source_;
    std::array<std::unique_ptr<SimVideoSource>, kSyncCodes> white_sources_;
    std::chrono::nanoseconds sim_origin_{0};
    std::chrono::nanoseconds previous_capture_{-1};
    std::deque<AVPacket*> held_;
    AVRational rate_;
    AVFormatContext* muxer_ = nullptr;
    AVFormatContext* recording_ = nullptr;
    bool recording_started_ = false;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
