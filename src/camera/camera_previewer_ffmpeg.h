#pragma once

// Small FFmpeg helpers shared by the render thread's files.

#include "utilities/log/logger.h"

#include <chrono>
#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

namespace Webcam {
namespace preview_detail {

inline std::string AvErrorText(int code) {
    char text[256] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

inline std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The picture a raw stream carries: shown as it is, converted, or not shown at all.
enum class RawKind { Nv12, I420, Yuyv, Unknown };

inline RawKind RawKindOf(int format) {
    switch (format) {
        case AV_PIX_FMT_NV12: return RawKind::Nv12;
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUVJ420P: return RawKind::I420;
        case AV_PIX_FMT_YUYV422: return RawKind::Yuyv;
        default: return RawKind::Unknown;
    }
}

inline const char* PixelFormatName(int format) {
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(format));
    return name ? name : "none";
}

inline void LogAllocFailure(int width, int height, int format, int error) {
    LOG(VERBOSE) << "av_image_alloc failed! w: " << width << ", h: " << height << ", fmt: " << format
                 << ", ffmpeg error info : " << AvErrorText(error);
}

}  // namespace preview_detail
}  // namespace Webcam
