/*
 * Keeps the loop wakeable where no X display exists: Open fails and WaitEvent delivers only wakes.
 */
#include "modules/hotkey/platform/null_keyboard_backend.h"

#include "utilities/log/logger.h"

#include <atomic>

namespace Webcam {

void NullKeyboardBackend::LogUnavailable(const char* reason) {
    static std::atomic<bool> logged{false};
    // Test and set in one step, so racing threads still log once.
    if (!logged.exchange(true)) LOG(WARNING) << "global hotkeys are unavailable: " << reason;
}

bool NullKeyboardBackend::Open() {
    LogUnavailable("no X display");
    return false;
}

bool NullKeyboardBackend::WaitEvent(Event* event) {
    if (!wake_.WaitAndDrain()) return false;
    event->kind = Event::Woken;
    return true;
}

}  // namespace Webcam
