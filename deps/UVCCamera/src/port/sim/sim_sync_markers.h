#pragma once

// Marks that let a recording's sound be lined up with its picture. While a
// camera's markers are on, its microphone is silent except for a beep (100 ms)
// from each whole second of the simulated clock, and the frame its video
// captures nearest to each whole second is a flat white picture. The marks
// carry a code that changes each second (the second modulo kSyncCodes): the
// beep's pitch and the white picture's blue-difference value, so that a mark
// in the sound is paired with its own picture however far apart they are.
// Tests and the benchmark switch them on with camera->WithFamily<sim::SimSyncMarkers>(…).

#include <chrono>
#include <cstdint>

#include "port/clock.h"

namespace sim {

struct SimSyncMarkers {
    bool enabled = false;
};

constexpr int kSyncCodes = 16;
constexpr port::Clock::Duration kSyncBeepLength = std::chrono::milliseconds(100);

// The code of the marks of the whole second at or before t.
int SimSyncCode(port::Clock::Duration t);
// The beep's pitch for a code: 500 Hz and 100 Hz more per code.
double SimSyncBeepHz(int code);
// The white picture's Cb (full range) for a code: 64 and 8 more per code.
std::uint8_t SimSyncPictureCb(int code);
// Whether a sample captured at time t falls in a beep.
bool SimInSyncBeep(port::Clock::Duration t);
// Whether a frame captured at t, one each period, the previous one at
// previous, is the one nearest to a whole second: the second falls in
// [t - period / 2, t + period / 2), or, after frames the camera missed, in
// [previous + period / 2, t + period / 2).
bool SimIsSyncFrame(port::Clock::Duration previous, port::Clock::Duration t, port::Clock::Duration period);
// The code such a frame carries: that of the whole second it is nearest to,
// which may begin just after it was captured.
int SimSyncFrameCode(port::Clock::Duration t, port::Clock::Duration period);

}  // namespace sim
