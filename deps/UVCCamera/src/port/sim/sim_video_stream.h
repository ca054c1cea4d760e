#pragma once

// A simulated camera's video: FFmpeg's testsrc2 picture, MJPEG-encoded and
// written in real time into a socket that FFmpeg reads as "pipe:<fd>". While
// a stream runs the camera reports its video stream as running (status byte 3),
// and a second stream is refused as busy, as a real camera's would be. The
// stream ends (the reader sees the end of the input) when the camera is
// unplugged or changes its USB personality.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "port/status.h"
#include "port/video_input.h"

namespace sim {

class SimCamera;
struct SimVideoEncoder;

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
    int fps() const { return fps_; }
    // The input FFmpeg opens for this stream; it keeps the stream alive.
    static port::VideoInput InputFor(const std::shared_ptr<SimVideoStream>& stream);

private:
    SimVideoStream(std::shared_ptr<SimCamera> camera, std::unique_ptr<SimVideoEncoder> encoder, int fps);
    void Run();
    bool WriteAll(const std::uint8_t* data, std::size_t size);
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);

    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
    std::unique_ptr<SimVideoEncoder> encoder_;
    int fps_;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
