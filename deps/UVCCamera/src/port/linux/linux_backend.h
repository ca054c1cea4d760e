#pragma once

#include "port/listener_list.h"
#include "port/port.h"

namespace port {

// Cameras attached to this machine. Device listing is not wired up yet: the
// video-input category is reported empty.
class LinuxBackend : public Backend {
public:
    const char* Name() const override { return "linux"; }
    HRESULT CreateDeviceEnumerator(std::shared_ptr<DeviceEnumerator>* enumerator) override;
    Clock& GetClock() override { return clock_; }
    int AddDevicesChangedListener(std::function<void()> listener) override;
    void RemoveDevicesChangedListener(int id) override;

private:
    SystemClock clock_;
    ListenerList listeners_;
};

}  // namespace port
