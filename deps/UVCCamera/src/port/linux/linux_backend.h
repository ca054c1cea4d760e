#pragma once

// Cameras attached to this machine, through V4L2: devices from sysfs, the
// vendor extension unit through uvcvideo, video through FFmpeg's v4l2 input,
// and device changes from udev. No root needed; the udev rule that comes with
// the library gives the logged-in user the camera.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "port/linux/device_io.h"
#include "port/linux/hotplug_monitor.h"
#include "port/linux/sysfs_video_nodes.h"
#include "port/listener_list.h"
#include "port/port.h"

namespace port {

struct LinuxBackendOptions {
    v4l2::SysfsPaths paths;
    // Empty: the system's ioctl.
    v4l2::IoctlFunction ioctl;
    // Empty: the udev monitor of video4linux.
    std::function<std::unique_ptr<HotplugSource>()> hotplug_source;
    // How long a burst of device events must be quiet before it is reported.
    std::chrono::milliseconds hotplug_settle{300};
};

class LinuxBackend : public Backend {
public:
    LinuxBackend();
    explicit LinuxBackend(LinuxBackendOptions options);
    ~LinuxBackend() override;

    const char* Name() const override { return "linux"; }
    HRESULT CreateDeviceEnumerator(std::shared_ptr<DeviceEnumerator>* enumerator) override;
    Clock& GetClock() override { return clock_; }
    // The first listener starts the device-change monitor.
    int AddDevicesChangedListener(std::function<void()> listener) override;
    void RemoveDevicesChangedListener(int id) override;
    // "v4l2" on the device node, MJPEG when the camera offers it.
    HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format,
                          VideoInput* input) override;

private:
    const LinuxBackendOptions options_;
    SystemClock clock_;
    ListenerList listeners_;
    std::mutex monitor_mutex_;
    bool monitor_started_ = false;
    std::unique_ptr<HotplugMonitor> monitor_;
};

}  // namespace port
