#include "port/sim/sim_sync_markers.h"

namespace sim {
namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

// The whole second at or before t.
std::int64_t SecondOf(port::Clock::Duration t) {
    const std::int64_t ns = t.count();
    return ns >= 0 ? ns / kNanosPerSecond : -((-ns + kNanosPerSecond - 1) / kNanosPerSecond);
}

}  // namespace

bool SimInSyncBeep(port::Clock::Duration t) {
    if (t.count() < 0) return false;
    return t.count() % kNanosPerSecond < kSyncBeepLength.count();
}

bool SimIsSyncFrame(port::Clock::Duration previous, port::Clock::Duration t) {
    if (t < previous) return false;
    // A whole second in (previous, t]: the second of t starts after previous.
    const std::int64_t second = SecondOf(t);
    return second * kNanosPerSecond > previous.count();
}

}  // namespace sim
