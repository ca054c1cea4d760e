/*
 * Keeps the ordered list of simulated cameras, the clock and a one-time enumeration fault for the
 * whole process. Changes to the list are made under the mutex, and listeners are told only after
 * it is released, so a listener can call back into the registry. Cameras hands out a copy that
 * callers walk without the lock and that keeps its cameras alive. Reset empties this state between
 * uses.
 */
#include "port/sim/sim_registry.h"

#include <algorithm>

namespace sim {

SimRegistry& SimRegistry::Instance() {
    static SimRegistry registry;
    return registry;
}

void SimRegistry::Add(std::shared_ptr<SimCamera> camera) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cameras_.push_back(std::move(camera));
    }
    listeners_.Notify();
}

void SimRegistry::Insert(std::size_t position, std::shared_ptr<SimCamera> camera) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A position beyond the end appends the camera.
        position = std::min(position, cameras_.size());
        cameras_.insert(cameras_.begin() + static_cast<std::ptrdiff_t>(position), std::move(camera));
    }
    listeners_.Notify();
}

bool SimRegistry::Remove(const std::shared_ptr<SimCamera>& camera) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find(cameras_.begin(), cameras_.end(), camera);
        // A camera that is not listed changes nothing, so no listener is told.
        if (it == cameras_.end()) return false;
        cameras_.erase(it);
    }
    listeners_.Notify();
    return true;
}

std::vector<std::shared_ptr<SimCamera>> SimRegistry::Cameras() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cameras_;
}

std::vector<std::shared_ptr<SimCamera>> SimRegistry::VideoDevices() const {
    std::vector<std::shared_ptr<SimCamera>> listed;
    for (auto& camera : Cameras()) {
        if (camera->IsVideoDevice()) listed.push_back(camera);
    }
    return listed;
}

std::shared_ptr<SimCamera> SimRegistry::AddDefaultCamera() {
    int index;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock ends with this block because Add takes the same mutex.
        index = default_cameras_created_++;
    }
    auto camera = SimCamera::CreateDefault(index);
    Add(camera);
    return camera;
}

void SimRegistry::AddDefaultCameras(int count) {
    for (int i = 0; i < count; ++i) AddDefaultCamera();
}

void SimRegistry::NotifyIfListed(const SimCamera* camera) {
    bool listed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only addresses are compared; the camera is not accessed.
        listed = std::any_of(cameras_.begin(), cameras_.end(), [camera](const auto& c) { return c.get() == camera; });
    }
    if (listed) listeners_.Notify();
}

void SimRegistry::FailNextEnumeration(EnumerationStage stage, HRESULT status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A fault still waiting is replaced by the new one.
    enumeration_fault_ = std::make_pair(stage, status);
}

std::optional<HRESULT> SimRegistry::TakeEnumerationFault(EnumerationStage stage) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A fault set for another stage stays in place until that stage asks; once taken, it is gone.
    if (!enumeration_fault_ || enumeration_fault_->first != stage) return std::nullopt;
    const HRESULT status = enumeration_fault_->second;
    enumeration_fault_.reset();
    return status;
}

void SimRegistry::Reset(SimClock::Mode mode) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cameras_.clear();
        default_cameras_created_ = 0;
        enumeration_fault_.reset();
    }
    // Listeners are dropped without being told of the emptied list.
    listeners_.Clear();
    clock_.Reset(mode);
}

}  // namespace sim
