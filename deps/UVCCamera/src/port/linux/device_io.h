#pragma once

// Access to a V4L2 device node. Every ioctl goes through one function so tests
// can script the driver's answers.

#include <functional>
#include <memory>
#include <string>

#include "port/status.h"

namespace port {
namespace v4l2 {

// Runs one ioctl; 0 on success, otherwise the errno value (never -1).
using IoctlFunction = std::function<int(int fd, unsigned long request, void* arg)>;

// ::ioctl, repeated while it is interrupted.
int SystemIoctl(int fd, unsigned long request, void* arg);

// The status a driver error stands for. Always negative; ENODEV (and the other
// ways a vanished device answers) become HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED).
HRESULT StatusFromErrno(int error);

// One open device node, shared by every interface of a bound device and
// closed with the last of them.
class V4l2Device {
public:
    // Opens path read-write, non-blocking. On failure the status of the errno; a
    // missing node means the device is gone.
    static HRESULT Open(const std::string& path, IoctlFunction ioctl, std::shared_ptr<V4l2Device>* device);

    V4l2Device(int fd, IoctlFunction ioctl);
    ~V4l2Device();
    V4l2Device(const V4l2Device&) = delete;
    V4l2Device& operator=(const V4l2Device&) = delete;

    // 0 or the errno value.
    int Ioctl(unsigned long request, void* arg) const;

private:
    int fd_;
    IoctlFunction ioctl_;
};

}  // namespace v4l2
}  // namespace port
