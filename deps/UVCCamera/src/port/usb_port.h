#pragma once

// The USB seam of the camera port, shaped like the libusb calls the simple-class
// code makes: contexts with a log level and a log callback, opening a device by
// vendor and product id, claiming an interface, control and bulk transfers.
// Results are libusb's: the byte count or 0 on success, a negative error code
// (LIBUSB_ERROR_*, same numbers) on failure. A context ends when its object is
// destroyed (libusb_exit), a handle closes when its object is destroyed
// (libusb_close).

#include <cstdint>
#include <memory>

namespace port {

// libusb's error codes.
enum UsbError : int {
    kUsbSuccess = 0,
    kUsbErrorIo = -1,
    kUsbErrorInvalidParam = -2,
    kUsbErrorAccess = -3,
    kUsbErrorNoDevice = -4,
    kUsbErrorNotFound = -5,
    kUsbErrorBusy = -6,
    kUsbErrorTimeout = -7,
    kUsbErrorOverflow = -8,
    kUsbErrorPipe = -9,
    kUsbErrorInterrupted = -10,
    kUsbErrorNoMem = -11,
    kUsbErrorNotSupported = -12,
    kUsbErrorOther = -99,
};

// libusb's log levels.
enum UsbLogLevel : int {
    kUsbLogNone = 0,
    kUsbLogError = 1,
    kUsbLogWarning = 2,
    kUsbLogInfo = 3,
    kUsbLogDebug = 4,
};

// libusb_set_log_cb modes.
constexpr int kUsbLogCallbackGlobal = 1;
constexpr int kUsbLogCallbackContext = 2;

// Receives the library's own log messages; context identifies the context
// that logged (null for global messages).
using UsbLogCallback = void (*)(const void* context, int level, const char* message);

// libusb_error_name: "LIBUSB_SUCCESS", "LIBUSB_ERROR_TIMEOUT", ...
const char* UsbErrorName(int code);

class UsbDeviceHandle {
public:
    virtual ~UsbDeviceHandle() = default;  // libusb_close
    virtual int ClaimInterface(int interface_number) = 0;
    // Bytes moved, or a negative error. timeout_ms 0 waits for ever.
    virtual int ControlTransfer(std::uint8_t request_type, std::uint8_t request, std::uint16_t value,
                                std::uint16_t index, std::uint8_t* data, std::uint16_t length,
                                std::uint32_t timeout_ms) = 0;
    // 0 or a negative error; *transferred holds the bytes moved either way.
    virtual int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int* transferred,
                             std::uint32_t timeout_ms) = 0;
};

class UsbContext {
public:
    virtual ~UsbContext() = default;  // libusb_exit
    // libusb_set_debug / LIBUSB_OPTION_LOG_LEVEL.
    virtual void SetDebug(int level) = 0;
    // libusb_set_log_cb; in the global mode the callback serves every context.
    virtual void SetLogCallback(UsbLogCallback callback, int mode) = 0;
    // The first matching device, opened; null when none is found or it cannot be opened.
    virtual std::unique_ptr<UsbDeviceHandle> OpenDeviceWithVidPid(std::uint16_t vendor_id,
                                                                  std::uint16_t product_id) = 0;
    // The pointer the log callback receives for this context.
    virtual const void* LogIdentity() const = 0;
};

class UsbPort {
public:
    virtual ~UsbPort() = default;
    // libusb_init: 0 and a new context, or a negative error.
    virtual int Init(std::unique_ptr<UsbContext>* context) = 0;
};

}  // namespace port
