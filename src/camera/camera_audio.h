#pragma once

#include <string>

namespace Webcam {

// One microphone as listed: copied by value between the microphone object, the
// previewer and the recorder.
struct AudioDeviceInfo {
    std::string name;
    int deviceId = -1;
    int sampleRate = 16000;
    int channels = 0;
};

}  // namespace Webcam
