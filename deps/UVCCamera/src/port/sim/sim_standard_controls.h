#pragma once

// The camera's standard UVC controls: one table that the two control
// interfaces (port::StandardControl) and raw property requests on the two
// standard property sets both answer from, plus the shutter selector (29) of
// the extension unit. Tests reach the table with
// camera->WithFamily<sim::SimStandardControls>(…).
//
// Journal: interface calls are requests on channel CameraControl or
// VideoProcAmp with op Range, Get or Set, id = property number, set = the
// property set, no property bytes; Set data = value and flags (int32 LE each),
// Get data = value and flags, Range data = min, max, step, default, caps.

#include <cstdint>
#include <map>
#include <memory>

#include "port/standard_controls.h"
#include "port/sim/sim_camera.h"

namespace sim {

struct SimControl {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t step = 1;
    std::int32_t default_value = 0;
    std::int32_t caps = port::kControlFlagsManual;  // modes the control supports
    std::int32_t value = 0;
    std::int32_t flags = port::kControlFlagsManual;  // current mode
    // Where the camera's own algorithm holds the value in automatic mode.
    std::int32_t auto_value = 0;
};

// Relative pan or tilt: the last Value1/Value2 pair set.
struct SimRelativeMotion {
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

struct SimStandardControls {
    SimStandardControls();  // the camera's own controls

    bool camera_control_offered = true;
    bool video_proc_amp_offered = true;
    // By property number; the picture controls include the power-line code (13),
    // which only raw property requests reach.
    std::map<std::int32_t, SimControl> camera_control;
    std::map<std::int32_t, SimControl> video_proc_amp;
    SimRelativeMotion pan_relative;
    SimRelativeMotion tilt_relative;
    std::uint16_t shutter = 100;  // selector 29: denominator of the exposure time
};

// Registers the two standard property sets and selector 29.
void InstallStandardControls(SimCamera& camera);

// The control interface of a filter bound in generation; null when the camera
// does not offer it. channel is CameraControl or VideoProcAmp.
std::shared_ptr<port::StandardControl> CreateSimStandardControl(const std::shared_ptr<SimCamera>& camera,
                                                                std::uint64_t generation, SimChannel channel);

}  // namespace sim
