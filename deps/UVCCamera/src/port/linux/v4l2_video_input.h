#pragma once

// FFmpeg's view of a V4L2 camera: the "v4l2" input on the device node, MJPEG
// when the camera offers it, non-blocking reads.

#include <string>

#include "port/linux/device_io.h"
#include "port/video_input.h"

namespace port {
namespace v4l2 {

VideoInput MapV4l2VideoInput(const V4l2Device& device, const std::string& device_node,
                             const VideoFormatRequest& format);

}  // namespace v4l2
}  // namespace port
