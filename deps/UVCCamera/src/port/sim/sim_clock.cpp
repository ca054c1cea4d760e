/*
 * Keeps simulated time and runs scheduled callbacks in due order. In virtual mode the time is a
 * stored number that SleepFor moves on, running due events on the caller's thread; in real-time
 * mode it is the steady clock's distance from an origin, and a worker thread runs the events. Both
 * paths take events through PopDueLocked under the one mutex and release it around each callback,
 * so a callback can call Now or Schedule without deadlock.
 */
#include "port/sim/sim_clock.h"

#include <algorithm>

namespace sim {

SimClock::SimClock(Mode mode) : mode_(mode), real_origin_(std::chrono::steady_clock::now()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (mode_ == Mode::RealTime) StartWorkerLocked();
}

SimClock::~SimClock() {
    std::unique_lock<std::mutex> lock(mutex_);
    StopWorker(lock);
}

SimClock::Mode SimClock::mode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void SimClock::Reset(Mode mode) {
    std::unique_lock<std::mutex> lock(mutex_);
    StopWorker(lock);
    events_.clear();
    mode_ = mode;
    virtual_now_ = Duration::zero();
    real_origin_ = std::chrono::steady_clock::now();
    if (mode_ == Mode::RealTime) StartWorkerLocked();
}

SimClock::Duration SimClock::NowLocked() const {
    if (mode_ == Mode::Virtual) return virtual_now_;
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - real_origin_);
}

SimClock::Duration SimClock::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return NowLocked();
}

bool SimClock::PopDueLocked(Duration until, Event* event) {
    auto earliest = std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        // Events with the same due time run in the order they were scheduled, because the sequence
        // number breaks the tie.
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (earliest == events_.end() || earliest->due > until) return false;
    *event = std::move(*earliest);
    events_.erase(earliest);
    return true;
}

void SimClock::SleepFor(Duration duration) {
    if (duration < Duration::zero()) duration = Duration::zero();
    std::unique_lock<std::mutex> lock(mutex_);
    if (mode_ == Mode::RealTime) {
        lock.unlock();
        std::this_thread::sleep_for(duration);
        return;
    }
    const Duration target = virtual_now_ + duration;
    Event event;
    // From time 100, a sleep of 50 runs an event due at 120, leaves one due at 160 pending and
    // ends at 150. The mode is checked on each pass because a callback runs unlocked and may have
    // changed it.
    while (mode_ == Mode::Virtual && PopDueLocked(target, &event)) {
        // A callback that sleeps can already have moved the time past this event's due time; max
        // keeps the time from going back.
        virtual_now_ = std::max(virtual_now_, event.due);
        lock.unlock();
        event.fn();
        lock.lock();
    }
    virtual_now_ = std::max(virtual_now_, target);
}

void SimClock::Schedule(Duration delay, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({NowLocked() + std::max(delay, Duration::zero()), next_sequence_++, std::move(fn)});
    // The worker may be waiting for a later event or for none, so it must wake and work out its
    // wait again.
    wake_.notify_all();
}

std::size_t SimClock::PendingEvents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

void SimClock::StartWorkerLocked() {
    stopping_ = false;
    worker_ = std::thread([this] { WorkerLoop(); });
}

void SimClock::StopWorker(std::unique_lock<std::mutex>& lock) {
    if (!worker_.joinable()) return;
    stopping_ = true;
    wake_.notify_all();
    // The handle is moved out while the lock is held, and the lock is then released because the
    // worker needs it to see stopping_ and leave its loop; joining with it held would deadlock.
    std::thread worker = std::move(worker_);
    lock.unlock();
    worker.join();
    lock.lock();
    stopping_ = false;
}

void SimClock::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        Event event;
        if (PopDueLocked(NowLocked(), &event)) {
            lock.unlock();
            event.fn();
            lock.lock();
            continue;
        }
        if (events_.empty()) {
            wake_.wait(lock);
        } else {
            auto next = std::min_element(events_.begin(), events_.end(),
                                         [](const Event& a, const Event& b) { return a.due < b.due; });
            wake_.wait_for(lock, next->due - NowLocked());
        }
    }
}

}  // namespace sim
