#pragma once

namespace Webcam {

// FFmpeg's process-wide logging as the previewer and the guide player want it: debug level
// with every message discarded, so FFmpeg never writes to the console. Safe to call from
// any thread, any number of times.
void SetUpFfmpegLog();

}  // namespace Webcam
