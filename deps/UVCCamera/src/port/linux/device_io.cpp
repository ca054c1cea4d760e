/*
 * Opens a V4L2 node and passes ioctls to it through a replaceable function. Ioctl returns plain
 * errno values; StatusFromErrno is the separate step that makes an HRESULT of them. The descriptor
 * lives as long as the V4l2Device that owns it.
 */
#include "port/linux/device_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace port {
namespace v4l2 {
namespace {

// Win32 error numbers the statuses are built from.
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorNotEnoughMemory = 8;
constexpr std::uint32_t kErrorGenFailure = 31;
constexpr std::uint32_t kErrorSemTimeout = 121;
constexpr std::uint32_t kErrorInsufficientBuffer = 122;

}  // namespace

int SystemIoctl(int fd, unsigned long request, void* arg) {
    int result;
    do {
        result = ::ioctl(fd, request, arg);
    } while (result == -1 && errno == EINTR);
    return result == -1 ? errno : 0;
}

// Groups errno values by meaning, so callers can tell a vanished device from a busy one or a bad
// argument. For example, EACCES becomes Win32 error 5, hence 0x80070005. An unlisted value, even
// 0, ends as the general failure, so call this only after an error.
HRESULT StatusFromErrno(int error) {
    switch (error) {
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    case ENOENT:
        // uvcvideo's answer for a unit or control it does not know.
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    case EACCES:
    case EPERM:
        return HRESULT_FROM_WIN32(kErrorAccessDenied);
    case ENOMEM:
        return HRESULT_FROM_WIN32(kErrorNotEnoughMemory);
    case EBUSY:
        return HRESULT_FROM_WIN32(ERROR_BUSY);
    case ETIMEDOUT:
        return HRESULT_FROM_WIN32(kErrorSemTimeout);
    case ENOBUFS:
    case ENOSPC:
        return HRESULT_FROM_WIN32(kErrorInsufficientBuffer);
    case EINVAL:
    case ERANGE:
        return E_INVALIDARG;
    case ENOTTY:
    case EOPNOTSUPP:
        return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    default:
        // EIO, EPIPE, EPROTO…: the device refused or the transfer broke.
        return HRESULT_FROM_WIN32(kErrorGenFailure);
    }
}

// An empty ioctl function selects SystemIoctl. *device is written only on success.
HRESULT V4l2Device::Open(const std::string& path, IoctlFunction ioctl, std::shared_ptr<V4l2Device>* device) {
    if (!device) return E_POINTER;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    } while (fd == -1 && errno == EINTR);
    // ENOENT concerns the path here, not a control, so it is caught before StatusFromErrno would
    // report ERROR_NOT_FOUND.
    if (fd == -1) {
        // The node is gone with its device.
        return errno == ENOENT ? HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED) : StatusFromErrno(errno);
    }
    *device = std::make_shared<V4l2Device>(fd, ioctl ? std::move(ioctl) : IoctlFunction(SystemIoctl));
    return S_OK;
}

V4l2Device::V4l2Device(int fd, IoctlFunction ioctl) : fd_(fd), ioctl_(std::move(ioctl)) {}

V4l2Device::~V4l2Device() {
    // A negative descriptor means there is nothing to close.
    if (fd_ >= 0) ::close(fd_);
}

int V4l2Device::Ioctl(unsigned long request, void* arg) const { return ioctl_(fd_, request, arg); }

}  // namespace v4l2
}  // namespace port
