#pragma once

// The camera's simple-class USB personality as the host drives it: a vendor
// device with vendor control requests on interface 0 and two bulk endpoints.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "port/usb_port.h"

namespace simple_class {

constexpr std::uint16_t kVendorId = 0x4255;
constexpr std::uint16_t kProductId = 0x1234;
constexpr int kInterface = 0;

constexpr std::uint8_t kEndpointOut = 0x01;  // host to camera: the firmware image
constexpr std::uint8_t kEndpointIn = 0x82;   // camera to host: files and the speed-test stream

// Command codes (wValue of both vendor requests).
enum Command : std::uint16_t {
    kCommandSpeedTest = 1,
    kCommandReturnToUvc = 2,
    kCommandUpload = 4,
    kCommandDownload = 5,
    kCommandPhoto = 6,
};

constexpr std::size_t kUploadBlockSize = 137;
constexpr std::size_t kDownloadBlockSize = 225;
constexpr std::size_t kPhotoBlockSize = 130;
constexpr std::size_t kBlockStateOffset = 8;  // upload and download blocks
constexpr std::size_t kBlockPathOffset = 9;
constexpr std::size_t kUploadPathWidth = 128;
constexpr std::size_t kDownloadPathWidth = 216;

// Bulk transfers are bounded so a camera that stops answering fails the
// operation instead of holding it for ever: 30 s is far beyond what the
// largest transfer (4 MiB) needs even at USB full speed.
constexpr std::uint32_t kBulkTimeoutMs = 30000;

// The vendor requests are bounded the same way: the camera answers them at once
// when it answers at all.
constexpr std::uint32_t kControlTimeoutMs = 5000;

// A command and its block.
inline int SendCommand(port::UsbDeviceHandle* handle, Command command, std::uint8_t* block, std::size_t size) {
    return handle->ControlTransfer(0x41, 0x01, command, 0, block, static_cast<std::uint16_t>(size), kControlTimeoutMs);
}

// The camera's answer to a command, read into its block. An answer shorter than
// the block is a failure: the rest of the block would be stale.
inline int ReadStatus(port::UsbDeviceHandle* handle, Command command, std::uint8_t* block, std::size_t size) {
    const int result =
        handle->ControlTransfer(0xC1, 0x81, command, 0, block, static_cast<std::uint16_t>(size), kControlTimeoutMs);
    return result >= 0 && static_cast<std::size_t>(result) < size ? port::kUsbErrorIo : result;
}

// Hands the camera back to its video personality.
inline int ReturnToUvc(port::UsbDeviceHandle* handle) {
    std::uint8_t block = 0;
    return SendCommand(handle, kCommandReturnToUvc, &block, 1);
}

}  // namespace simple_class
