/*
 * Filters diagnostic lines by one process-wide level and writes those that pass to stderr. The
 * public setter and the logger share that level through an atomic, so one thread may change it
 * while others log.
 */
#include "kit_log.h"

#include "libwdi_kit/wdi.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace wdi_kit {

namespace {

std::atomic<int> g_level{WDI_LOG_LEVEL_WARNING};

const char* LevelName(int level) {
    static const char* const names[] = {"debug", "info", "warning", "error"};
    return level >= WDI_LOG_LEVEL_DEBUG && level < WDI_LOG_LEVEL_NONE ? names[level] : "?";
}

}  // namespace

void Log(int level, const std::string& message) {
    // A message at the "none" level is dropped too, so setting that level silences everything.
    if (level < g_level.load() || level >= WDI_LOG_LEVEL_NONE) return;
    std::fprintf(stderr, "usb driver kit [%s]: %s\n", LevelName(level), message.c_str());
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace wdi_kit

extern "C" int wdi_set_log_level(int level) {
    if (level < WDI_LOG_LEVEL_DEBUG || level > WDI_LOG_LEVEL_NONE) return WDI_ERROR_INVALID_PARAM;
    wdi_kit::g_level.store(level);
    return WDI_SUCCESS;
}
