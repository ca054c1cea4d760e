#pragma once

// The gimbal's motion on the extension unit: pan/tilt speed (selector 22),
// centre bias (24) and absolute pan/tilt position (26).

#include <cstdint>

namespace sim {

class SimCamera;

struct SimMotionState {
    // Directions: 255 positive, 1 negative, 0 stopped.
    std::uint8_t pan_direction = 0, pan_speed = 0;
    std::uint8_t tilt_direction = 0, tilt_speed = 0;
    std::int16_t bias_first = 0, bias_second = 0;
    std::int32_t pan = 0, tilt = 0;
};

void InstallMotionSelectors(SimCamera& camera);

}  // namespace sim
