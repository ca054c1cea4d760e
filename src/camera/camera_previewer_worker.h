#pragma once

// A second decoder on a thread of its own: pictures that stand alone (MJPEG) decode two
// at a time when one core cannot keep the camera's rate. The decode loop hands it every
// other picture and shows the pictures in the order they came.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace Webcam {

class PreviewDecodeWorker {
public:
    // Takes the decoder.
    explicit PreviewDecodeWorker(AVCodecContext* context);
    ~PreviewDecodeWorker();
    PreviewDecodeWorker(const PreviewDecodeWorker&) = delete;
    PreviewDecodeWorker& operator=(const PreviewDecodeWorker&) = delete;

    AVCodecContext* context() const { return context_; }
    // Has a packet, decoding or decoded, whose picture was not taken yet.
    bool busy() const { return busy_; }
    // Starts decoding a new reference to packet; only when not busy.
    void Submit(const AVPacket* packet, std::int64_t read_us);
    // Waits up to wait_ms for the decode to end; true once it has.
    bool Wait(int wait_ms);
    // Of the ended decode: FFmpeg's code (0: frame() holds the picture; EAGAIN: none came).
    int result() const { return result_; }
    AVFrame* frame() const { return frame_; }
    std::int64_t read_us() const { return read_us_; }
    // Done with the picture: the worker is free again.
    void Release();

private:
    void Run();

    AVCodecContext* context_;
    AVFrame* frame_;
    AVPacket* packet_;
    bool busy_ = false;  // decode loop's side only
    std::int64_t read_us_ = 0;
    int result_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool job_ = false;
    bool done_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace Webcam
