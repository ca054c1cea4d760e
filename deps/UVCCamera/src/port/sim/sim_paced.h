#pragma once

// Streams the simulated camera paces on its clock (frames, microphone buffers).

#include <cstdint>
#include <memory>
#include <mutex>

#include "port/sim/sim_registry.h"

namespace sim {

// Runs step(core) once delay has passed on the simulated clock, with the
// core's mutex held, unless the core is gone, stopped, or running again under
// a newer run number by then. Core has: mutex, running, run.
template <class Core, class Step>
void ScheduleStep(const std::shared_ptr<Core>& core, port::Clock::Duration delay, Step step) {
    std::weak_ptr<Core> weak = core;
    const std::uint64_t run = core->run;
    SimRegistry::Instance().clock().Schedule(delay, [weak, run, step] {
        auto current = weak.lock();
        if (!current) return;
        std::lock_guard<std::mutex> lock(current->mutex);
        if (current->running && current->run == run) step(current);
    });
}

}  // namespace sim
