/*
 * Describes a V4L2 camera as an FFmpeg input: device node, requested size and rate, and MJPEG if
 * the device lists it. Only the format list is queried; the device's settings are not changed
 * here.
 */
#include "port/linux/v4l2_video_input.h"

#include <linux/videodev2.h>

namespace port {
namespace v4l2 {
namespace {

bool OffersMjpeg(const V4l2Device& device) {
    for (std::uint32_t index = 0;; ++index) {
        v4l2_fmtdesc format{};
        format.index = index;
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Any error ends the search, so a failed query reads the same as a camera without MJPEG
        // and the input_format option is simply left out.
        if (device.Ioctl(VIDIOC_ENUM_FMT, &format) != 0) return false;
        if (format.pixelformat == V4L2_PIX_FMT_MJPEG) return true;
    }
}

}  // namespace

VideoInput MapV4l2VideoInput(const V4l2Device& device, const std::string& device_node,
                             const VideoFormatRequest& format) {
    VideoInput input;
    input.format = "v4l2";
    input.url = device_node;
    // Compressed frames keep 4K within USB 2 bandwidth and let the recorder copy packets.
    if (OffersMjpeg(device)) input.options.emplace_back("input_format", "mjpeg");
    // A size needs both dimensions; with either one missing or zero no option is added, and the
    // choice is left to the input.
    if (format.width > 0 && format.height > 0) {
        input.options.emplace_back("video_size", VideoSizeText(format.width, format.height));
    }
    if (format.fps > 0) input.options.emplace_back("framerate", std::to_string(format.fps));
    input.nonblocking = true;
    return input;
}

}  // namespace v4l2
}  // namespace port
