#pragma once

// A capture pin's stream read through FFmpeg: the packets of a video input
// (port/video_input.h) handed on as samples, unconverted, on a thread of the
// source's own.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "port/frame_source.h"
#include "port/video_input.h"

struct AVFormatContext;

namespace port {

class InputFrameSource : public FrameSource {
public:
    // Says how to open the input, each time the stream starts.
    using Opener = std::function<HRESULT(VideoInput* input)>;

    explicit InputFrameSource(Opener opener);
    ~InputFrameSource() override;

    // Opens the input before it returns, so a busy or vanished device fails here.
    HRESULT Run(SampleSink sink) override;
    HRESULT Stop() override;

private:
    void Read(AVFormatContext* context, VideoInput input, SampleSink sink);

    Opener opener_;
    std::mutex mutex_;  // serialises Run and Stop
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace port
