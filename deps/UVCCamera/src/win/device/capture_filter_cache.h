#pragma once

#include <memory>
#include <mutex>

#include "port/port.h"
#include "uvc_camera_def.h"

// The capture filter of one listed device, found on first use and then kept for
// the object's life, even after the device has gone away. The first look-up is
// serialised so racing callers end up sharing one filter.
class CaptureFilterCache {
public:
    explicit CaptureFilterCache(const CaptureDeviceInfo& entry) : entry_(entry) {}

    const CaptureDeviceInfo& entry() const { return entry_; }
    // Null while the device cannot be found.
    std::shared_ptr<port::CaptureFilter> Filter();
    // The device's property-request interface, or null (logged).
    std::shared_ptr<port::KsControl> KsControl();

private:
    std::mutex mutex_;
    std::shared_ptr<port::CaptureFilter> filter_;
    CaptureDeviceInfo entry_;
};
