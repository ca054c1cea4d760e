#include "main/device_filter.h"

#include "uvc_camera.h"

#include <mutex>

// The library calls its listeners on a thread of its own and may still be calling one
// while it is being removed, so the listener reaches the filter only through this link,
// which the destructor cuts.
struct DeviceFilter::Link {
    std::mutex mutex;
    DeviceFilter* filter = nullptr;
};

DeviceFilter::DeviceFilter(QObject* parent)
    : QObject(parent), link_(std::make_shared<Link>()) {
    link_->filter = this;
    watch_ = uvc::WatchDeviceChanges([link = link_] {
        std::lock_guard<std::mutex> lock(link->mutex);
        if (link->filter) QMetaObject::invokeMethod(link->filter, &DeviceFilter::deviceChanged, Qt::QueuedConnection);
    });
}

DeviceFilter::~DeviceFilter() {
    watch_.reset();
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->filter = nullptr;
}
