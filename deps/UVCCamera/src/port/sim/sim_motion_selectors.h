#pragma once

// The gimbal's motion on the extension unit: pan/tilt speed (selector 22),
// centre bias (24) and absolute pan/tilt position (26), and the one motion
// model behind every read-back of position, zoom and roll.
//
// The model keeps pan and tilt in arc seconds, zoom in hundredths (100 = 1x)
// and roll in degrees. Speed commands move an axis on the simulated clock at
// SimDegreesPerSecond(speed) until stopped or at the end of its range; an
// absolute position is approached at kSimTargetDegreesPerSecond; zoom and roll
// take what was set at once. While the camera tracks (AI modes 1 and 2) it
// turns towards its chosen figure by itself. The video-mode reply (selector 2,
// positions in tenths of a degree) and the standard pan, tilt, zoom and roll
// controls show the same state; a value a test writes straight into one of
// those families is taken over as the camera's new state.

#include <cstdint>
#include <optional>

#include "port/clock.h"

namespace sim {

class SimCamera;

constexpr double kSimArcSecondsPerDegree = 3600;
constexpr double kSimTargetDegreesPerSecond = 90;

// Degrees per second of a speed byte of selector 22 (the speed table).
double SimDegreesPerSecond(int speed);

struct SimMotionState {
    // Directions: 255 positive, 1 negative, 0 stopped.
    std::uint8_t pan_direction = 0, pan_speed = 0;
    std::uint8_t tilt_direction = 0, tilt_speed = 0;
    std::int16_t bias_first = 0, bias_second = 0;
    std::int32_t pan = 0, tilt = 0;  // arc seconds
    std::int16_t zoom = 100;
    std::int32_t roll = 0;
    std::optional<std::int32_t> pan_target, tilt_target;

    // Sub-arc-second remainder of the motion, and when it was last brought up to date.
    double pan_exact = 0, tilt_exact = 0;
    std::optional<port::Clock::Duration> updated;
    // What the model last wrote into the other families (at first their own
    // defaults), to notice a test's own writes.
    struct Shown {
        std::int32_t ai_pan = 0, ai_tilt = 0, ai_roll = 0;
        std::int32_t control_pan = 0, control_tilt = 0, control_zoom = 100, control_roll = 0;
        std::int16_t ai_zoom = 100;
    };
    Shown shown;
};

// With the camera's lock held: takes over values written straight into the
// families, moves the gimbal on to the clock's time and shows the result.
void SimUpdateMotion(SimCamera& camera);
// Commands, with the camera's lock held.
void SimSetAxisSpeed(SimCamera& camera, bool pan_axis, std::uint8_t direction, std::uint8_t speed);
void SimMoveTo(SimCamera& camera, std::optional<std::int32_t> pan, std::optional<std::int32_t> tilt);
void SimSetZoom(SimCamera& camera, std::int32_t zoom);
void SimSetRoll(SimCamera& camera, std::int32_t roll);

void InstallMotionSelectors(SimCamera& camera);

}  // namespace sim
