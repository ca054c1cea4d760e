#pragma once

// Marks that let a recording's sound be lined up with its picture. While a
// camera's markers are on, its microphone is silent except for a beep (1 kHz,
// 100 ms) from each whole second of the simulated clock, and the first frame
// its video captures at or after each whole second is white. Tests and the
// benchmark switch them on with camera->WithFamily<sim::SimSyncMarkers>(…).

#include <chrono>
#include <cstdint>

#include "port/clock.h"

namespace sim {

struct SimSyncMarkers {
    bool enabled = false;
};

constexpr double kSyncBeepHz = 1000;
constexpr port::Clock::Duration kSyncBeepLength = std::chrono::milliseconds(100);

// Whether a sample captured at time t falls in a beep.
bool SimInSyncBeep(port::Clock::Duration t);
// Whether a frame captured at t, the previous one at previous, is the first
// at or after a whole second.
bool SimIsSyncFrame(port::Clock::Duration previous, port::Clock::Duration t);

}  // namespace sim
