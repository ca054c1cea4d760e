/*
 * Runs a camera's sample stream into a caller's callback. Start ends the earlier stream, wraps the
 * new callback in a handler, binds the filter by its entry and runs the filter's frame source;
 * samples then pass through SampleCB as FrameSample values. Start, Stop and the destructor share
 * one mutex.
 */
#include "win/device/video_capture.h"

#include "win/device/dshow_helper.h"

HRESULT VideoCapture::CallbackHandler::SampleCB(double sample_time, const port::MediaSample& sample) {
    if (callback_) {
        FrameSample frame;
        frame.sample_time = sample_time;
        frame.data = sample.data;
        frame.size = sample.size;
        callback_(frame);
    }
    return S_OK;
}

VideoCapture::~VideoCapture() {
    std::lock_guard<std::mutex> lock(mutex_);
    // handler_ is declared last and so destroyed first; the stream must end before that, as it
    // calls the handler through a raw pointer.
    if (stream_) stream_->Stop();
}

HRESULT VideoCapture::FindCaptureFilter(const CaptureDeviceInfo& entry) {
    std::shared_ptr<port::CaptureFilter> filter;
    const HRESULT hr = FindCaptureDevice(entry, &filter);
    if (hr == S_OK) capture_filter_ = std::move(filter);
    return hr;
}

bool VideoCapture::Start(const CaptureDeviceInfo& entry, FrameCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The earlier stream ends before its handler goes, so samples reach only
    // the new callback.
    if (stream_) stream_->Stop();
    stream_.reset();
    capture_filter_.reset();
    handler_ = std::make_unique<CallbackHandler>(std::move(callback));
    graph_built_ = true;

    const HRESULT found = FindCaptureFilter(entry);
    // S_FALSE for an unlisted device does not count as FAILED; the null filter catches it.
    if (FAILED(found) || !capture_filter_) return false;
    stream_ = capture_filter_->QueryFrameSource();
    if (!stream_) return false;
    CallbackHandler* handler = handler_.get();
    return SUCCEEDED(
        stream_->Run([handler](const port::MediaSample& sample) { handler->SampleCB(sample.sample_time, sample); }));
}

bool VideoCapture::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!graph_built_) return false;
    if (stream_ && FAILED(stream_->Stop())) return false;
    capture_filter_.reset();
    handler_.reset();
    return true;
}
