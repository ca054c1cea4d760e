#pragma once

// The running video stream of a device's capture pin, as a sample grabber
// in front of a null renderer sees it: every sample the pin delivers, in the
// pin's current format, without conversion. CaptureFilter::QueryFrameSource()
// hands it out; the source belongs to the filter it came from.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "port/status.h"

namespace port {

struct MediaSample {
    double sample_time = 0;  // seconds since the stream started
    const std::uint8_t* data = nullptr;  // valid only during the sink call
    std::size_t size = 0;
};
using SampleSink = std::function<void(const MediaSample& sample)>;

class FrameSource {
public:
    // Stops a running stream.
    virtual ~FrameSource() = default;
    // Starts the stream; each sample goes to sink on the source's streaming
    // thread. A running stream is stopped first. S_OK, or a failing status
    // (device gone, stream held by another program) with nothing started.
    virtual HRESULT Run(SampleSink sink) = 0;
    // Stops the stream; after it returns the sink is never called again. S_OK
    // also when the stream was not running. Must not be called from the sink.
    virtual HRESULT Stop() = 0;
};

}  // namespace port
