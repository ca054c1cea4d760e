/*
 * Keeps one process-wide set of timings behind a mutex. Readers get a copy with an empty clock or
 * sleep filled in, while the stored set keeps the gap, so a reset merely stores a default set.
 */
#include "camera/camera_timing.h"

#include <QDateTime>
#include <QThread>

#include <mutex>

namespace Webcam {

namespace {

std::mutex& TimingMutex() {
    static std::mutex mutex;
    return mutex;
}

CameraTiming& Current() {
    static CameraTiming timing;
    return timing;
}

CameraTiming WithRealFallbacks(CameraTiming timing) {
    if (!timing.now) timing.now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // A negative wait becomes 0, since -1 cast to unsigned long would block almost endlessly.
    if (!timing.sleep) timing.sleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms < 0 ? 0 : ms)); };
    return timing;
}

}  // namespace

CameraTiming GetCameraTiming() {
    std::lock_guard<std::mutex> lock(TimingMutex());
    return WithRealFallbacks(Current());
}

void SetCameraTiming(const CameraTiming& timing) {
    std::lock_guard<std::mutex> lock(TimingMutex());
    Current() = timing;
}

void ResetCameraTiming() { SetCameraTiming(CameraTiming()); }

}  // namespace Webcam
