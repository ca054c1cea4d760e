#include "uvc_log.h"

#include <atomic>
#include <cstdio>
#include <memory>

namespace uvc {
namespace {

// Read on every line from any thread, replaced rarely: an atomically swapped
// pointer keeps logging free of a lock.
std::shared_ptr<const LogHandler>& HandlerSlot() {
    static std::shared_ptr<const LogHandler> slot;
    return slot;
}

const char* SeverityLetter(LogSeverity severity) {
    static const char* const letters[] = {"V", "I", "W", "E"};
    const int index = static_cast<int>(severity);
    return index >= 0 && index < 4 ? letters[index] : "?";
}

}  // namespace

void SetLogHandler(LogHandler handler) {
    std::shared_ptr<const LogHandler> next = handler ? std::make_shared<const LogHandler>(std::move(handler)) : nullptr;
    std::atomic_store(&HandlerSlot(), std::move(next));
}

LogLine::~LogLine() {
    const std::shared_ptr<const LogHandler> handler = std::atomic_load(&HandlerSlot());
    if (handler) {
        (*handler)(severity_, file_, line_, text_.str());
    } else {
        std::fprintf(stderr, "uvccamera %s %s:%d: %s\n", SeverityLetter(severity_), file_, line_, text_.str().c_str());
    }
}

}  // namespace uvc
