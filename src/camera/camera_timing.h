#pragma once

#include <QtGlobal>

#include <functional>

namespace Webcam {

// The fixed intervals and waits of the monitor worker, the motion throttle and the preview. One
// process-wide set; tests install a faster one (and a clock they drive) before they start
// a camera's monitor.
struct CameraTiming {
    int trackObjectPollMs = 100;
    int videoModePollMs = 1000;
    int drawBoxPollMs = 200;
    int presetStepMs = 1200;
    int commandRetryPauseMs = 50;
    int stopPauseMs = 1000;
    // The preview's render thread: the wait after a failed open, the further wait while
    // another program holds the camera, and the back-off when no packet is ready.
    int previewOpenRetryMs = 1000;
    int previewBusyWaitMs = 3000;
    int previewReadRetryMs = 5;
    // Milliseconds since the epoch; the motion throttle compares these.
    std::function<qint64()> now;
    // Blocks the calling thread for the given milliseconds.
    std::function<void(int)> sleep;
};

// The set in force: the defaults above with the wall clock and a real sleep, unless replaced.
CameraTiming GetCameraTiming();
// Replaces the set; an empty now or sleep falls back to the real one.
void SetCameraTiming(const CameraTiming& timing);
void ResetCameraTiming();

}  // namespace Webcam
