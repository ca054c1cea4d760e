#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "port/clock.h"

namespace sim {

// Time of the simulated world. In virtual mode a sleep returns at once and moves
// the time on, running the events that fall due on the sleeping thread; in real-time
// mode sleeps block and a worker thread runs the events when they fall due.
class SimClock : public port::Clock {
public:
    enum class Mode { Virtual, RealTime };

    explicit SimClock(Mode mode = Mode::Virtual);
    ~SimClock() override;
    SimClock(const SimClock&) = delete;
    SimClock& operator=(const SimClock&) = delete;

    Duration Now() override;
    void SleepFor(Duration duration) override;

    Mode mode() const;
    // Drops pending events and starts the time again at 0.
    void Reset(Mode mode);
    // Virtual mode: moves the time on as a sleep would. Real-time mode: sleeps.
    void Advance(Duration duration) { SleepFor(duration); }
    // Runs fn once the time has moved on by delay. Events run without the
    // clock's lock, in due order; an event may schedule further events.
    void Schedule(Duration delay, std::function<void()> fn);
    std::size_t PendingEvents() const;

private:
    struct Event {
        Duration due;
        std::uint64_t sequence;
        std::function<void()> fn;
    };

    Duration NowLocked() const;
    bool PopDueLocked(Duration until, Event* event);
    void StartWorkerLocked();
    void StopWorker(std::unique_lock<std::mutex>& lock);
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Mode mode_;
    Duration virtual_now_{0};
    std::chrono::steady_clock::time_point real_origin_;
    std::vector<Event> events_;
    std::uint64_t next_sequence_ = 0;
    std::thread worker_;
    bool stopping_ = false;
};

}  // namespace sim
