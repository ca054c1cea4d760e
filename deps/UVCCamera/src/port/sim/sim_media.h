#pragma once

// The camera's video side: its pins with their capture formats
// (port/media_format.h) and the stream of generated frames its capture pin
// delivers (port/frame_source.h). Tests change formats, pins and faults with
// camera->WithFamily<sim::SimMediaState>(…).
//
// Formats of the capture pin, each offered with both format-block types:
// MJPG 3840x2160 at 30, 1920x1080 and 1280x720 at 30 and 60 frames per second;
// NV12 3840x2160 at 5, 1920x1080 at 15 and 30, 1280x720 at 30. The still pin
// offers the MJPG sizes.
//
// Frames are paced on the simulated clock: frame k (from 0) arrives once k + 1
// frame intervals have passed since the stream started, with sample time
// k intervals, on the thread that runs the clock's events (the thread moving
// virtual time, or the clock's worker in real time). NV12 frames carry a
// moving gradient; MJPG frames are small marker images. By default the stream
// is NV12 1920x1080 at 30. While a stream runs the device status reports
// streaming and selector 28 reports the stream's size and rate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "port/frame_source.h"
#include "port/media_format.h"
#include "port/sim/sim_camera.h"

namespace sim {

struct SimPinSetup {
    port::PinDirection direction = port::PinDirection::Output;
    port::Guid category = port::kPinCategoryCapture;
    bool offers_property_set = true;
    bool media_types_enumerable = true;
    bool offers_stream_config = true;
    std::vector<port::StreamCapability> capabilities;
    // Fault: GetStreamCaps fails for this index and those after it; -1 never.
    int failing_capability = -1;
    // Fault: the configuration reports this many capabilities; -1 the real number.
    int reported_capabilities = -1;
};

struct SimMediaState {
    SimMediaState();  // the camera's capture pin, then its still pin

    bool pins_enumerable = true;
    std::vector<SimPinSetup> pins;
    // The capability of the first capture pin whose format the stream delivers.
    std::size_t stream_capability = 0;
};

// The capture pin's capabilities as the camera offers them.
std::vector<port::StreamCapability> DefaultCaptureCapabilities();

// Seams of a filter bound in generation.
HRESULT EnumSimPins(const std::shared_ptr<SimCamera>& camera, std::uint64_t generation,
                    std::vector<std::shared_ptr<port::Pin>>* pins);
std::shared_ptr<port::FrameSource> CreateSimFrameSource(const std::shared_ptr<SimCamera>& camera,
                                                        std::uint64_t generation);

}  // namespace sim
