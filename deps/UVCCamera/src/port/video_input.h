#pragma once

// How FFmpeg opens a listed camera's video: the input format, the URL and the
// demuxer options. The previewer and the frame grabber open exactly this, so
// the same code runs on real and simulated cameras.
//
//   port::VideoInput input;
//   if (port::GetVideoInput(entry.display_name, {1920, 1080, 30}, &input) == S_OK) {
//       AVDictionary* options = nullptr;
//       for (const auto& [key, value] : input.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
//       AVFormatContext* context = avformat_alloc_context();
//       if (input.nonblocking) context->flags |= AVFMT_FLAG_NONBLOCK;
//       avformat_open_input(&context, input.url.c_str(), av_find_input_format(input.format.c_str()), &options);
//       …                                   // keep `input` (its source) until avformat_close_input
//   }

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "port/status.h"

namespace port {

// The picture the caller wants; 0 leaves a value to the device.
struct VideoFormatRequest {
    int width = 0;
    int height = 0;
    int fps = 0;
};

struct VideoInput {
    std::string format;  // FFmpeg input format: "v4l2" for cameras, "mjpeg" for a generated stream
    std::string url;     // "/dev/video0", "pipe:17"
    std::vector<std::pair<std::string, std::string>> options;  // demuxer options, in order
    // Open with AVFMT_FLAG_NONBLOCK: av_read_frame answers EAGAIN while no frame
    // is ready, so the reader can notice a stop request.
    bool nonblocking = false;
    // Keeps a generated stream running; hold it until the input is closed.
    std::shared_ptr<void> source;
};

// The input of the device with this path (a listed entry's display name), from
// the process's backend. S_OK; HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED)
// when no such device is listed now; HRESULT_FROM_WIN32(ERROR_BUSY) when a
// simulated camera's stream is in use; another negative status when the
// device cannot be opened.
HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input);

// "1920x1080", as FFmpeg's video_size option takes it.
std::string VideoSizeText(int width, int height);

}  // namespace port
