/*
 * Measures time on the steady clock, so wall-clock changes do not shift waits; zero or negative
 * sleeps return at once.
 */
#include "port/clock.h"

#include <thread>

namespace port {

Clock::Duration SystemClock::Now() {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::SleepFor(Duration duration) {
    if (duration > Duration::zero()) std::this_thread::sleep_for(duration);
}

}  // namespace port
