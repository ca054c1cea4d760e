#pragma once

// The library's own log lines: UVC_LOG(INFO) << "text"; each line goes to the
// handler set with uvc::SetLogHandler when the statement ends.

#include <sstream>

#include "uvc_camera.h"

namespace uvc {

class LogLine {
public:
    LogLine(LogSeverity severity, const char* file, int line) : severity_(severity), file_(file), line_(line) {}
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    std::ostream& stream() { return text_; }

private:
    LogSeverity severity_;
    const char* file_;
    int line_;
    std::ostringstream text_;
};

namespace log_detail {
constexpr const char* AfterLastSlash(const char* path, const char* last) {
    return *path == '\0' ? last : (*path == '/' ? AfterLastSlash(path + 1, path + 1) : AfterLastSlash(path + 1, last));
}
constexpr const char* FileName(const char* path) { return AfterLastSlash(path, path); }
}  // namespace log_detail

}  // namespace uvc

#define UVC_LOG(severity) UVC_LOG_##severity
#define UVC_LOG_LINE(severity) \
    ::uvc::LogLine(::uvc::LogSeverity::severity, ::uvc::log_detail::FileName(__FILE__), __LINE__).stream()
#define UVC_LOG_VERBOSE UVC_LOG_LINE(Verbose)
#define UVC_LOG_INFO UVC_LOG_LINE(Info)
#define UVC_LOG_WARNING UVC_LOG_LINE(Warning)
#define UVC_LOG_ERROR UVC_LOG_LINE(Error)
