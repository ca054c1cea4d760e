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

#include <string>

#include "port/status.h"
#include "uvc_camera.h"

namespace port {

// The public records, under the port's names.
using uvc::VideoFormatRequest;
using uvc::VideoInput;
using uvc::VideoSizeText;

// The input of the device with this path (a listed entry's display name), from
// the process's backend. S_OK; HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED)
// when no such device is listed now; HRESULT_FROM_WIN32(ERROR_BUSY) when a
// simulated camera's stream is in use; another negative status when the
// device cannot be opened.
HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input);

}  // namespace port
