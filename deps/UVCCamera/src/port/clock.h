#pragma once

#include <chrono>

namespace port {

// Time source for the library's fixed waits, so a simulated camera can run them
// on virtual time.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;
    // Monotonic time since an arbitrary origin.
    virtual Duration Now() = 0;
    virtual void SleepFor(Duration duration) = 0;
};

// The steady system clock; sleeps block the calling thread.
class SystemClock : public Clock {
public:
    Duration Now() override;
    void SleepFor(Duration duration) override;
};

}  // namespace port
