#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "port/listener_list.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_clock.h"

namespace sim {

// The simulated world of the process: the devices in enumeration order, the
// clock, and the listeners told whenever the device list changes (a device
// added, removed, unplugged, plugged in or changing its USB personality).
class SimRegistry {
public:
    enum class EnumerationStage { CreateEnumerator, EnumerateCategory };

    static SimRegistry& Instance();

    SimClock& clock() { return clock_; }

    void Add(std::shared_ptr<SimCamera> camera);
    void Insert(std::size_t position, std::shared_ptr<SimCamera> camera);
    bool Remove(const std::shared_ptr<SimCamera>& camera);
    // Every device, whatever its presence, in enumeration order.
    std::vector<std::shared_ptr<SimCamera>> Cameras() const;
    // The devices the video-input category lists now.
    std::vector<std::shared_ptr<SimCamera>> VideoDevices() const;
    // Supported cameras with distinct identities, numbered on from earlier ones.
    std::shared_ptr<SimCamera> AddDefaultCamera();
    void AddDefaultCameras(int count);

    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void NotifyIfListed(const SimCamera* camera);

    // The next enumeration fails at the given stage with status.
    void FailNextEnumeration(EnumerationStage stage, HRESULT status);
    std::optional<HRESULT> TakeEnumerationFault(EnumerationStage stage);

    // Removes every device, fault and listener and restarts the clock.
    void Reset(SimClock::Mode mode = SimClock::Mode::Virtual);

private:
    SimRegistry() = default;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<SimCamera>> cameras_;
    int default_cameras_created_ = 0;
    std::optional<std::pair<EnumerationStage, HRESULT>> enumeration_fault_;
    SimClock clock_;
    port::ListenerList listeners_;
};

}  // namespace sim
