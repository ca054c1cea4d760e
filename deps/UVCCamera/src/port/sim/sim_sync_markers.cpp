/*
 * Works out from a capture time alone whether a sound sample or video frame carries a sync mark
 * and which code it has, so both sides agree without shared state.
 */
#include "port/sim/sim_sync_markers.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

// The whole second at or before t.
std::int64_t SecondOf(port::Clock::Duration t) {
    const std::int64_t ns = t.count();
    // Division truncates towards zero, so negative times are rounded away from it: -1 ns belongs
    // to second -1.
    return ns >= 0 ? ns / kNanosPerSecond : -((-ns + kNanosPerSecond - 1) / kNanosPerSecond);
}

}  // namespace

int SimSyncCode(port::Clock::Duration t) {
    const std::int64_t code = SecondOf(t) % kSyncCodes;
    return static_cast<int>(code < 0 ? code + kSyncCodes : code);
}

double SimSyncBeepHz(int code) { return 500.0 + 100.0 * code; }

std::uint8_t SimSyncPictureCb(int code) { return static_cast<std::uint8_t>(64 + 8 * code); }

bool SimInSyncBeep(port::Clock::Duration t) {
    if (t.count() < 0) return false;
    return t.count() % kNanosPerSecond < kSyncBeepLength.count();
}

bool SimIsSyncFrame(port::Clock::Duration previous, port::Clock::Duration t, port::Clock::Duration period) {
    // The whole second at or before the window's end, inside the window.
    const auto end = t + period / 2;
    const auto begin = std::min(t - period / 2, previous + period / 2);
    // One nanosecond less keeps the end exclusive. With a 40 ms period, the frame at 980 ms misses
    // second 1 and the one at 1020 ms takes it.
    const std::int64_t second = SecondOf(end - port::Clock::Duration(1));
    return second * kNanosPerSecond >= begin.count();
}

int SimSyncFrameCode(port::Clock::Duration t, port::Clock::Duration period) {
    return SimSyncCode(t + period / 2 - port::Clock::Duration(1));
}

}  // namespace sim
