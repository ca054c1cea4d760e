/*
 * Finds a device's capture filter under a lock and keeps it; a failed search stores nothing, so
 * the next call searches again.
 */
#include "win/device/capture_filter_cache.h"

#include "uvc_log.h"
#include "win/device/dshow_helper.h"

std::shared_ptr<port::CaptureFilter> CaptureFilterCache::Filter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!filter_) {
        std::shared_ptr<port::CaptureFilter> found;
        // Not SUCCEEDED: a device that is not found gives S_FALSE, which is a success code.
        if (FindCaptureDevice(entry_, &found) == S_OK) filter_ = std::move(found);
    }
    return filter_;
}

std::shared_ptr<port::KsControl> CaptureFilterCache::KsControl() {
    auto filter = Filter();
    if (!filter) return nullptr;
    auto ks = filter->QueryKsControl();
    if (!ks) UVC_LOG(INFO) << "QueryInterface IKsControl failed";
    return ks;
}
