#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "port/clock.h"
#include "port/usb_port.h"

namespace sim {

// The host's USB stack in the simulated world: contexts and handles shaped like
// libusb's, reaching the cameras of SimRegistry that are in their simple-class
// personality. Requests go through SimCamera::ProcessRequest on the channels
// UsbControl (id = wValue, flags = bmRequestType, property = the setup packet)
// and UsbBulk (id = the endpoint); bulk journal entries keep only the first
// kJournalBulkBytes bytes. Bulk transfers take virtual time.
class SimUsbPort : public port::UsbPort {
public:
    static constexpr std::size_t kJournalBulkBytes = 64;

    static SimUsbPort& Instance();

    int Init(std::unique_ptr<port::UsbContext>* context) override;

    // Driver installed, no faults, no attempts recorded (contexts and handles
    // still alive keep being counted).
    void Reset();
    // Without its driver (a udev rule on Linux) the device is listed but cannot be opened.
    void SetDriverInstalled(bool installed);
    // The next count context initialisations fail with error.
    void FailNextInit(int count, int error);
    // Virtual times of the attempts to open a device since Reset.
    std::vector<port::Clock::Duration> OpenAttempts() const;
    int LiveContexts() const { return live_contexts_; }
    int OpenHandles() const { return open_handles_; }

    // For the contexts and handles.
    bool DriverInstalled() const;
    void NoteOpenAttempt();
    void NoteContext(int delta) { live_contexts_ += delta; }
    void NoteHandle(int delta) { open_handles_ += delta; }
    port::UsbLogCallback GlobalLogCallback() const;
    void SetGlobalLogCallback(port::UsbLogCallback callback);

private:
    SimUsbPort() = default;

    mutable std::mutex mutex_;
    bool driver_installed_ = true;
    int failing_inits_ = 0;
    int init_error_ = 0;
    std::vector<port::Clock::Duration> open_attempts_;
    port::UsbLogCallback global_log_callback_ = nullptr;
    std::atomic<int> live_contexts_{0};
    std::atomic<int> open_handles_{0};
};

}  // namespace sim
