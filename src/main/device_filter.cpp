#include "main/device_filter.h"

#include "port/port.h"

#include <mutex>

// The library calls its listeners on a thread of its own and may still be calling one
// while it is being removed, so the listener reaches the filter only through this link,
// which the destructor cuts.
struct DeviceFilter::Link {
    std::mutex mutex;
    DeviceFilter* filter = nullptr;
};

DeviceFilter::DeviceFilter(QObject* parent)
    : QObject(parent), backend_(port::GetBackend()), link_(std::make_shared<Link>()) {
    link_->filter = this;
    listener_ = backend_->AddDevicesChangedListener([link = link_] {
        std::lock_guard<std::mutex> lock(link->mutex);
        if (link->filter) QMetaObject::invokeMethod(link->filter, &DeviceFilter::deviceChanged, Qt::QueuedConnection);
    });
}

DeviceFilter::~DeviceFilter() {
    backend_->RemoveDevicesChangedListener(listener_);
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->filter = nullptr;
}
