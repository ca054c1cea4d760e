// The udev monitor behind the real backend's device-change notifications.
#include <libudev.h>

#include <cstring>

#include "port/linux/hotplug_monitor.h"
#include "uvc_log.h"

namespace port {
namespace {

// Owns one reference to the udev context and one to the monitor, and releases both in its
// destructor. The descriptor from fd() belongs to the monitor: it must not be closed by the caller
// or used after this object is gone.
class UdevHotplugSource : public HotplugSource {
public:
    UdevHotplugSource(udev* context, udev_monitor* monitor) : context_(context), monitor_(monitor) {}
    ~UdevHotplugSource() override {
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }

    int fd() const override { return udev_monitor_get_fd(monitor_); }

    int Drain() override {
        int changes = 0;
        // The monitor's socket is non-blocking: this ends when nothing waits.
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            const char* action = udev_device_get_action(device);
            // Other actions, such as "change", are taken off the queue but not counted, so Drain
            // can return 0 although events were waiting. Each received device carries a reference
            // that has to be dropped.
            if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) ++changes;
            udev_device_unref(device);
        }
        return changes;
    }

private:
    udev* context_;
    udev_monitor* monitor_;
};

}  // namespace

std::unique_ptr<HotplugSource> CreateUdevHotplugSource() {
    udev* context = udev_new();
    if (!context) {
        UVC_LOG(WARNING) << "udev is not available; cameras plugged in later are not noticed";
        return nullptr;
    }
    // "udev" selects events sent after the udev daemon has processed its rules, so the device node
    // is already set up. The filter must be installed before receiving is enabled.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "video4linux", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        UVC_LOG(WARNING) << "udev monitor of video4linux not available; cameras plugged in later are not noticed";
        if (monitor) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    // From here on the source owns both references; the failure paths above release them
    // themselves.
    return std::make_unique<UdevHotplugSource>(context, monitor);
}

}  // namespace port
