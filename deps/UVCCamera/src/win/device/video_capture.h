#pragma once

// The frame grabber: receives the camera's video samples without showing them.
// It binds the device's capture filter again by its entry and runs the capture
// pin's stream (port/frame_source.h) into the caller's callback, which runs on
// the stream's thread and must not stop the grabber itself.

#include <memory>
#include <mutex>

#include "port/port.h"
#include "uvc_camera_def.h"

class VideoCapture {
public:
    VideoCapture() = default;
    // A running stream is stopped first, so the callback never outlives the grabber.
    ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // Rebuilds everything, replacing an earlier stream and callback; true when
    // the stream runs.
    bool Start(const CaptureDeviceInfo& entry, FrameCallback callback);
    // False before any start or when the stream refuses to stop; once it
    // returns true the callback is not called again.
    bool Stop();
    // Binds the capture filter of the listed device (both names must match).
    HRESULT FindCaptureFilter(const CaptureDeviceInfo& entry);

private:
    // Hands each sample to the caller's callback.
    class CallbackHandler {
    public:
        explicit CallbackHandler(FrameCallback callback) : callback_(std::move(callback)) {}
        HRESULT SampleCB(double sample_time, const port::MediaSample& sample);

    private:
        FrameCallback callback_;
    };

    std::mutex mutex_;
    bool graph_built_ = false;
    std::shared_ptr<port::FrameSource> stream_;
    std::shared_ptr<port::CaptureFilter> capture_filter_;
    std::unique_ptr<CallbackHandler> handler_;
};
