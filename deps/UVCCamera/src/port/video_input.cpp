/*
 * Routes a request for a camera's video input to the process's backend after refusing a null
 * output.
 */
#include "port/video_input.h"

#include "port/port.h"

namespace port {

// Fills nothing: null gives E_POINTER, any other input the not-supported status 0x80070032.
HRESULT Backend::GetVideoInput(const std::string&, const VideoFormatRequest&, VideoInput* input) {
    return input ? HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED) : E_POINTER;
}

HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input) {
    if (!input) return E_POINTER;
    return GetBackend()->GetVideoInput(device_path, format, input);
}

std::string VideoSizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace port
