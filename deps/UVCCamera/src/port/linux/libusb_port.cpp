/*
 * Adapts libusb to the port's USB interfaces. LibusbPort::Init creates a context, which opens
 * device handles; both wrappers release their libusb object when destroyed. Log messages arrive
 * through one plain function, ForwardLog, which looks up the registered callback in a
 * mutex-guarded map shared by all contexts. Device handles must be destroyed before their context,
 * since libusb_exit expects devices to be closed.
 */
#include "port/linux/libusb_port.h"

#include <libusb.h>

#include <map>
#include <mutex>

namespace port {
namespace {

// libusb calls plain functions with its own context type; the callbacks the
// seam hands over are kept here, by context (null: the global callback).
std::mutex g_log_mutex;
std::map<const void*, UsbLogCallback> g_log_callbacks;

// Prefers the context's own callback over the global one. Returns a copy, so the callback runs
// without the lock and may itself call SetLogCallback.
UsbLogCallback FindLogCallback(const void* context) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    auto own = g_log_callbacks.find(context);
    if (own != g_log_callbacks.end()) return own->second;
    auto global = g_log_callbacks.find(nullptr);
    return global == g_log_callbacks.end() ? nullptr : global->second;
}

void ForwardLog(libusb_context* context, enum libusb_log_level level, const char* message) {
    if (UsbLogCallback callback = FindLogCallback(context)) callback(context, static_cast<int>(level), message);
}

class LibusbDeviceHandle : public UsbDeviceHandle {
public:
    explicit LibusbDeviceHandle(libusb_device_handle* handle) : handle_(handle) {}
    ~LibusbDeviceHandle() override { libusb_close(handle_); }
    LibusbDeviceHandle(const LibusbDeviceHandle&) = delete;
    LibusbDeviceHandle& operator=(const LibusbDeviceHandle&) = delete;

    int ClaimInterface(int interface_number) override { return libusb_claim_interface(handle_, interface_number); }

    // Returns the number of bytes moved, or a negative libusb error code.
    int ControlTransfer(std::uint8_t request_type, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                        std::uint8_t* data, std::uint16_t length, std::uint32_t timeout_ms) override {
        return libusb_control_transfer(handle_, request_type, request, value, index, data, length, timeout_ms);
    }

    int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int* transferred,
                     std::uint32_t timeout_ms) override {
        int moved = 0;
        const int result = libusb_bulk_transfer(handle_, endpoint, data, length, &moved, timeout_ms);
        // Reported on failure too, since a timed-out transfer may have moved part of the data: 100
        // of 512 bytes gives the timeout error and 100 here.
        if (transferred) *transferred = moved;
        return result;
    }

private:
    libusb_device_handle* handle_;
};

class LibusbContext : public UsbContext {
public:
    explicit LibusbContext(libusb_context* context) : context_(context) {}
    ~LibusbContext() override {
        {
            std::lock_guard<std::mutex> lock(g_log_mutex);
            // Erased before the context is freed, as a later context at the same address would
            // inherit the callback. Messages logged during libusb_exit can then reach only the
            // global one.
            g_log_callbacks.erase(context_);
        }
        libusb_exit(context_);
    }
    LibusbContext(const LibusbContext&) = delete;
    LibusbContext& operator=(const LibusbContext&) = delete;

    void SetDebug(int level) override { libusb_set_option(context_, LIBUSB_OPTION_LOG_LEVEL, level); }

    void SetLogCallback(UsbLogCallback callback, int mode) override {
        {
            std::lock_guard<std::mutex> lock(g_log_mutex);
            const void* key = mode == kUsbLogCallbackGlobal ? nullptr : context_;
            if (callback) g_log_callbacks[key] = callback;
            else g_log_callbacks.erase(key);
        }
        // Installed after the map is updated, so the first message finds its callback. A null
        // callback uninstalls ForwardLog for that mode.
        libusb_set_log_cb(context_, callback ? ForwardLog : nullptr, mode);
    }

    std::unique_ptr<UsbDeviceHandle> OpenDeviceWithVidPid(std::uint16_t vendor_id,
                                                          std::uint16_t product_id) override {
        // Opens the first match when several devices share the ids. Null covers both a missing
        // device and a failed open.
        libusb_device_handle* handle = libusb_open_device_with_vid_pid(context_, vendor_id, product_id);
        if (!handle) return nullptr;
        return std::make_unique<LibusbDeviceHandle>(handle);
    }

    // The same pointer ForwardLog passes to callbacks, so a message can be matched to its context.
    const void* LogIdentity() const override { return context_; }

private:
    libusb_context* context_;
};

}  // namespace

const char* UsbErrorName(int code) { return libusb_error_name(code); }

LibusbPort& LibusbPort::Instance() {
    static LibusbPort port;
    return port;
}

int LibusbPort::Init(std::unique_ptr<UsbContext>* context) {
    libusb_context* raw = nullptr;
    // A non-null argument makes libusb create a separate context instead of its shared default
    // one.
    const int result = libusb_init(&raw);
    if (result < 0) return result;
    *context = std::make_unique<LibusbContext>(raw);
    return LIBUSB_SUCCESS;
}

}  // namespace port
