/*
 * Keeps one process-wide log handler behind a mutex and passes each message to it, or to stderr
 * while none is set.
 */
#include "crashpad_kit/kit_log.h"
#include "internal_log.h"

#include <cstdio>
#include <mutex>

namespace crashpad {

namespace {
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
LogHandler& Handler() {
    static LogHandler handler;
    return handler;
}
}  // namespace

void SetLogHandler(LogHandler handler) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Handler() = std::move(handler);
}

namespace internal {
void Log(const std::string& message) {
    LogHandler handler;
    {
        std::lock_guard<std::mutex> lock(LogMutex());
        // Copied so that the handler runs without the lock: one that itself logs or calls
        // SetLogHandler would otherwise deadlock.
        handler = Handler();
    }
    if (handler) {
        handler(message);
    } else {
        std::fprintf(stderr, "crash reporter: %s\n", message.c_str());
    }
}
}  // namespace internal

}  // namespace crashpad
