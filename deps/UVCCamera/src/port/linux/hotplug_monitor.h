#pragma once

// Device-change notifications from a file descriptor that becomes readable
// when devices come and go (the udev monitor, or a test's pipe). A thread of
// its own waits on it like a socket notifier would and reports each burst of
// events once, after the events have settled.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace port {

class HotplugSource {
public:
    virtual ~HotplugSource() = default;
    // Readable while events wait.
    virtual int fd() const = 0;
    // Reads every waiting event. The number of events that change the device
    // list, or -1 when the source is closed or broken for good.
    virtual int Drain() = 0;
};

class HotplugMonitor {
public:
    // notify runs on the monitor's thread once per burst: settle after the last
    // event of a burst, or at the latest 10 × settle after its first.
    HotplugMonitor(std::unique_ptr<HotplugSource> source, std::chrono::milliseconds settle,
                   std::function<void()> notify);
    ~HotplugMonitor();
    HotplugMonitor(const HotplugMonitor&) = delete;
    HotplugMonitor& operator=(const HotplugMonitor&) = delete;

    // Ends the thread; a burst still settling is dropped. Nothing is notified
    // after Stop returns.
    void Stop();

private:
    void Run();

    std::unique_ptr<HotplugSource> source_;
    std::chrono::milliseconds settle_;
    std::function<void()> notify_;
    int wake_fd_ = -1;
    std::thread thread_;
};

// The udev monitor of the video4linux subsystem; null (logged) when udev is
// not available.
std::unique_ptr<HotplugSource> CreateUdevHotplugSource();

}  // namespace port
