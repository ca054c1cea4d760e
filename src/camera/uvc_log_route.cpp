/*
 * Installs a handler that writes each library log line through LogMessage, casting severity by
 * number, so both enumerations must agree.
 */
#include "camera/uvc_log_route.h"

#include "utilities/log/logger.h"
#include "uvc_camera.h"

namespace Webcam {

void RouteCameraLibraryLog() {
    uvc::SetLogHandler([](uvc::LogSeverity severity, const char* file, int line, const std::string& text) {
        LogMessage(file, line, static_cast<LogLevel>(severity)).stream() << text;
    });
}

}  // namespace Webcam
