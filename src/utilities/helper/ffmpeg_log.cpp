/*
 * Replaces FFmpeg's default log callback, which prints to stderr, with an empty one and sets the
 * process-wide log level.
 */
#include "utilities/helper/ffmpeg_log.h"

#include <cstdarg>

extern "C" {
#include <libavutil/log.h>
}

namespace Webcam {

namespace {

constexpr int kFfmpegLogLevel = 48;  // AV_LOG_DEBUG

void DiscardFfmpegLog(void*, int, const char*, va_list) {}

}  // namespace

void SetUpFfmpegLog() {
    av_log_set_level(kFfmpegLogLevel);
    av_log_set_callback(&DiscardFfmpegLog);
}

}  // namespace Webcam
