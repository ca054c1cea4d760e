#pragma once

#include "modules/hotkey/keyboard_backend.h"
#include "modules/hotkey/platform/wake_fd.h"

namespace Webcam {

// Without an X display there is nothing to register with and no key to see: registrations
// fail and the loop only wakes when asked.
class NullKeyboardBackend : public KeyboardBackend {
public:
    bool Open() override;
    bool Grab(int id, unsigned modifiers, int vk) override { return false; }
    void Ungrab(int id) override {}
    void StartKeyStream() override {}
    void StopKeyStream() override {}
    bool WaitEvent(Event* event) override;
    void Wake() override { wake_.Wake(); }
    void Close() override {}

    // Says once per process that global hotkeys cannot work here.
    static void LogUnavailable(const char* reason);

private:
    WakeFd wake_;
};

}  // namespace Webcam
