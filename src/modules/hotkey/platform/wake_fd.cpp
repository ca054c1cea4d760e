/*
 * Turns calls from any thread into a readable descriptor: Wake adds to the eventfd counter, which
 * ends a poll on it, and Drain reads the counter back to zero, so several wakes before one drain
 * count as one.
 */
#include "modules/hotkey/platform/wake_fd.h"

#include "utilities/log/logger.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Webcam {

// Non-blocking, so a Drain with no wake pending returns at once.
WakeFd::WakeFd() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) LOG(ERROR) << "eventfd failed: " << std::strerror(errno);
}

WakeFd::~WakeFd() {
    if (fd_ >= 0) ::close(fd_);
}

void WakeFd::Wake() {
    if (fd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter already means "woken".
    while (::write(fd_, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
}

void WakeFd::Drain() {
    std::uint64_t count = 0;
    while (::read(fd_, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
}

bool WakeFd::WaitAndDrain() {
    if (fd_ < 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    int rc;
    while ((rc = ::poll(&pfd, 1, -1)) < 0 && errno == EINTR) {
    }
    if (rc < 0) return false;
    Drain();
    return true;
}

}  // namespace Webcam
