/*
 * Waits on a hot-plug descriptor in a thread of its own and turns bursts of device events into
 * single callbacks. Run polls that descriptor together with an eventfd, which Stop writes to end
 * the wait. Counted events move a deadline, and the callback fires once it has passed. The burst
 * state is local to Run, so it needs no lock.
 */
#include "port/linux/hotplug_monitor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "uvc_log.h"

namespace port {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBurstLimitFactor = 10;
constexpr int kStuckDrainLimit = 3;

bool StillReadable(int fd) {
    pollfd probe{fd, POLLIN, 0};
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & POLLIN);
}

// Rounds up, because truncation would turn the last fraction of a millisecond into a zero timeout
// and make the loop spin: 2.4 ms left gives 3. The upper clamp is one hour.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 60 * 60 * 1000));
}

}  // namespace

HotplugMonitor::HotplugMonitor(std::unique_ptr<HotplugSource> source, std::chrono::milliseconds settle,
                               std::function<void()> notify)
    : source_(std::move(source)), settle_(settle), notify_(std::move(notify)) {
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0 || !source_) {
        UVC_LOG(ERROR) << "device-change monitor not started";
        return;
    }
    // Started last, when the members Run reads are set. Without a thread, Stop returns at once.
    thread_ = std::thread([this] { Run(); });
}

HotplugMonitor::~HotplugMonitor() {
    Stop();
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

void HotplugMonitor::Stop() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    // The eventfd is never read, so it stays readable and the request is still seen if Run is busy
    // in the callback.
    while (::write(wake_fd_, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    // A listener that stops its own monitor cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

void HotplugMonitor::Run() {
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {source_->fd(), POLLIN, 0}};
    bool pending = false;
    Clock::time_point first_event{};
    Clock::time_point deadline{};
    int stuck_drains = 0;
    for (;;) {
        const int timeout = pending ? MillisecondsUntil(deadline) : -1;
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            UVC_LOG(ERROR) << "device-change monitor: poll failed, errno " << errno;
            return;
        }
        // Tested before the source and the deadline, so a stop wins over a burst that is due.
        if (fds[0].revents) return;  // stop
        if (fds[1].revents) {
            const int changes = (fds[1].revents & POLLIN) ? source_->Drain() : -1;
            // A descriptor that stays readable though nothing can be read from it
            // would wake this thread for ever, like a closed one.
            stuck_drains = changes == 0 && StillReadable(fds[1].fd) ? stuck_drains + 1 : 0;
            if (changes < 0 || stuck_drains >= kStuckDrainLimit) {
                UVC_LOG(WARNING) << "device-change source closed; hot-plug notifications stop";
                // poll ignores negative descriptors, so the thread stays for Stop and for
                // reporting a burst still pending.
                fds[1].fd = -1;
            } else if (changes > 0) {
                const auto now = Clock::now();
                if (!pending) first_event = now;
                pending = true;
                // With settle at 500 ms, events at 0 and 300 ms give a deadline of 800 ms; a
                // steady flow is held back no further than 5000 ms.
                deadline = std::min(now + settle_, first_event + settle_ * kBurstLimitFactor);
            }
        }
        if (pending && Clock::now() >= deadline) {
            pending = false;
            notify_();
        }
    }
}

}  // namespace port
