#pragma once

// Camera-model timing for tests: no stop pause and no retry pause, so a monitor stops at
// once; the poll intervals keep their defaults unless a test shortens them.

#include "camera/camera_timing.h"

namespace orlo_test {

inline Webcam::CameraTiming FastCameraTiming() {
    Webcam::CameraTiming timing;
    timing.stopPauseMs = 0;
    timing.commandRetryPauseMs = 0;
    return timing;
}

}  // namespace orlo_test
