#pragma once

// The capture formats of a V4L2 device as the capture pin of a filter offers
// them (port/media_format.h): one capability per pixel format and frame size,
// in the device's order, with the fastest and slowest frame interval it allows.
// From VIDIOC_ENUM_FMT, VIDIOC_ENUM_FRAMESIZES and VIDIOC_ENUM_FRAMEINTERVALS.

#include <memory>
#include <vector>

#include "port/linux/device_io.h"
#include "port/media_format.h"

namespace port {
namespace v4l2 {

// S_OK with the capabilities (none for a device that lists no format), or the
// status of the failing request.
HRESULT EnumerateCaptureCapabilities(const V4l2Device& device, std::vector<StreamCapability>* capabilities);

// The device's single pin: an output pin in the capture category.
HRESULT EnumV4l2Pins(std::shared_ptr<V4l2Device> device, std::vector<std::shared_ptr<Pin>>* pins);

}  // namespace v4l2
}  // namespace port
