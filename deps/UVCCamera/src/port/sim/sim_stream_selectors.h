#pragma once

// Readings about the camera's streams on the extension unit: the microphone's
// noise reduction (selector 7) and the resolution and frame rate it streams
// now (28).

#include <cstdint>

namespace sim {

class SimCamera;

struct SimStreamState {
    std::uint8_t audio_denoise = 1;  // 0 off, anything else on
    std::int32_t width = 1920, height = 1080;
    std::int16_t fps = 30;
};

void InstallStreamSelectors(SimCamera& camera);

}  // namespace sim
