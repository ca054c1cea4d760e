/*
 * Keeps one client environment and one log handler for the whole process behind a single mutex,
 * and sends log messages to the handler or, without one, to stderr. Both values are built on first
 * use.
 */
#include "thinkingdata/client_environment.h"

#include "td_text.h"

#include <cstdio>
#include <mutex>

namespace thinkingdata {

namespace {
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
ClientEnvironment& Environment() {
    static ClientEnvironment environment;
    return environment;
}
LogHandler& Handler() {
    static LogHandler handler;
    return handler;
}
}  // namespace

void SetClientEnvironment(ClientEnvironment environment) {
    std::lock_guard<std::mutex> lock(Mutex());
    Environment() = std::move(environment);
}

ClientEnvironment GetClientEnvironment() {
    std::lock_guard<std::mutex> lock(Mutex());
    // Returns a copy made under the lock, so the caller can read it while another thread sets a
    // new one.
    return Environment();
}

void SetLogHandler(LogHandler handler) {
    std::lock_guard<std::mutex> lock(Mutex());
    Handler() = std::move(handler);
}

namespace internal {
void Log(const std::string& message) {
    LogHandler handler;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // Copied under the lock but called after its release, so a handler may itself call
        // SetLogHandler without deadlock.
        handler = Handler();
    }
    if (handler) {
        handler(message);
    } else {
        std::fprintf(stderr, "analytics: %s\n", message.c_str());
    }
}
}  // namespace internal

}  // namespace thinkingdata
