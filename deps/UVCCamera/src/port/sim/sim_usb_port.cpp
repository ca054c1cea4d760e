/*
 * Plays the part of libusb for code that talks to a simulated camera in its simple-class
 * personality. A context from Init looks through the registry for such a camera and returns a
 * handle tied to its current generation. The handle turns control and bulk transfers into
 * SimRequests, passes them through ProcessRequest to the simple-class answer functions, and maps
 * the result back to libusb codes. SimUsbPort is the one shared instance: it holds the driver
 * state, injected failures and global log callback under a mutex, and the live counts as atomics.
 */
#include "port/sim/sim_usb_port.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "port/sim/sim_backend.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_simple_class.h"

namespace sim {
namespace {

// libusb's view of a request the camera failed or never saw.
int UsbResult(HRESULT status) {
    if (status >= 0) return port::kUsbSuccess;
    if (status == HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED)) return port::kUsbErrorNoDevice;
    // Failing HRESULTs are large negative numbers (E_FAIL is 0x80004005), far below libusb's small
    // error codes, so one comparison tells the two apart. The disconnect test has to come first,
    // or a lost device would be reported as an I/O error.
    if (status >= port::kUsbErrorOther) return status;  // already a libusb error
    return port::kUsbErrorIo;
}

// Shares ownership of the camera, so the object outlives an unplug, while the generation ties the
// handle to one appearance on the bus. Constructor and destructor keep the open-handle count
// balanced.
class SimUsbDeviceHandle : public port::UsbDeviceHandle {
public:
    SimUsbDeviceHandle(std::shared_ptr<SimCamera> camera, std::uint64_t generation)
        : camera_(std::move(camera)), generation_(generation) {
        SimUsbPort::Instance().NoteHandle(1);
    }
    ~SimUsbDeviceHandle() override { SimUsbPort::Instance().NoteHandle(-1); }

    int ClaimInterface(int interface_number) override {
        if (!camera_->Reachable(generation_)) return port::kUsbErrorNoDevice;
        return interface_number == 0 ? port::kUsbSuccess : port::kUsbErrorNotFound;
    }

    int ControlTransfer(std::uint8_t request_type, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                        std::uint8_t* data, std::uint16_t length, std::uint32_t timeout_ms) override {
        // A wedged device never sees a request that has a time-out: the time-out passes on the
        // simulated clock and nothing reaches the journal.
        if (ControlWedged()) {
            if (timeout_ms > 0) {
                SimRegistry::Instance().clock().SleepFor(std::chrono::milliseconds(timeout_ms));
                return port::kUsbErrorTimeout;
            }
            // No time-out: the caller waits as long as the device stays wedged.
            while (ControlWedged() && camera_->Reachable(generation_))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SimRequest r;
        r.channel = SimChannel::UsbControl;
        // Bit 7 of the request type is the USB direction bit; set means device to host.
        r.op = (request_type & 0x80) ? SimOp::Get : SimOp::Set;
        r.id = value;
        r.flags = request_type;
        // The eight setup bytes in wire order, with the 16-bit fields low byte first: a value of
        // 0x0301 is stored as 01 03.
        r.property = {request_type, request, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                      static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
                      static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
        r.length = length;
        if (r.op == SimOp::Set && data) r.data.assign(data, data + length);
        const HRESULT status = camera_->ProcessRequest(
            generation_, &r, [&](SimRequest& req) { return AnswerSimpleClassControl(*camera_, req, data); });
        // As in libusb, success returns the number of bytes moved rather than zero.
        return status < 0 ? UsbResult(status) : static_cast<int>(r.bytes_returned);
    }

    int BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int* transferred,
                     std::uint32_t timeout_ms) override {
        // Cleared first, so the early return for bad parameters also leaves a defined count.
        if (transferred) *transferred = 0;
        if (!data || length < 0) return port::kUsbErrorInvalidParam;
        if (timeout_ms == 0) WaitUntilReady(endpoint);  // no time-out: a silent device holds the caller
        SimRequest r;
        r.channel = SimChannel::UsbBulk;
        r.op = (endpoint & 0x80) ? SimOp::Get : SimOp::Set;
        r.id = endpoint;
        r.length = static_cast<std::uint32_t>(length);
        // The journal copy is cut to 64 bytes, but the answer function gets the caller's whole
        // buffer: a 512-byte write is carried out in full and journalled as its first 64 bytes.
        if (r.op == SimOp::Set) r.data.assign(data, data + std::min<std::size_t>(length, SimUsbPort::kJournalBulkBytes));
        port::Clock::Duration takes{0};
        const HRESULT status = camera_->ProcessRequest(generation_, &r, [&](SimRequest& req) {
            const HRESULT answer = AnswerSimpleClassBulk(*camera_, req, data, timeout_ms, &takes);
            // Data read from the device exists only once the answer has filled the buffer, so the
            // journal copy is taken here and not before the request.
            if (req.op == SimOp::Get) {
                req.data.assign(data, data + std::min<std::size_t>(req.bytes_returned, SimUsbPort::kJournalBulkBytes));
            }
            return answer;
        });
        // The answer reports how long the transfer takes, and that time passes after
        // ProcessRequest has returned, not inside the handler. It stays zero if the handler never
        // ran.
        SimRegistry::Instance().clock().SleepFor(takes);
        // The count is reported for failures too, so a caller can see a partial transfer next to
        // the error.
        if (transferred) *transferred = static_cast<int>(r.bytes_returned);
        return UsbResult(status);
    }

private:
    bool ControlWedged() {
        bool wedged = false;
        camera_->WithFamily<SimSimpleClassDevice>([&](SimSimpleClassDevice& device) { wedged = device.control_wedged; });
        return wedged;
    }

    void WaitUntilReady(std::uint8_t endpoint) {
        for (;;) {
            bool ready = false;
            camera_->WithFamily<SimSimpleClassDevice>(
                [&](SimSimpleClassDevice& device) { ready = SimpleClassEndpointReady(device, endpoint); });
            // Stopping when the camera is unreachable keeps an unplugged device from holding the
            // caller forever; the request that follows then deals with the lost device.
            if (ready || !camera_->Reachable(generation_)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
};

class SimUsbContext : public port::UsbContext {
public:
    SimUsbContext() { SimUsbPort::Instance().NoteContext(1); }
    ~SimUsbContext() override { SimUsbPort::Instance().NoteContext(-1); }

    void SetDebug(int level) override { level_ = level; }

    void SetLogCallback(port::UsbLogCallback callback, int mode) override {
        // Global mode changes the callback shared through SimUsbPort; with any other mode the
        // callback belongs to this context.
        if (mode == port::kUsbLogCallbackGlobal) SimUsbPort::Instance().SetGlobalLogCallback(callback);
        else own_callback_ = callback;
    }

    std::unique_ptr<port::UsbDeviceHandle> OpenDeviceWithVidPid(std::uint16_t vendor_id,
                                                                std::uint16_t product_id) override {
        auto& port = SimUsbPort::Instance();
        // Counted before any check, so attempts that find no device or no driver also show up in
        // OpenAttempts.
        port.NoteOpenAttempt();
        if (vendor_id != kSimSimpleClassVendorId || product_id != kSimSimpleClassProductId) return nullptr;
        for (auto& camera : SimRegistry::Instance().Cameras()) {
            if (!camera->IsPresent() || camera->personality() != Personality::SimpleClass) continue;
            // The first matching camera decides: without the driver the search ends here instead
            // of trying the next one.
            if (!port.DriverInstalled()) {
                Log(port::kUsbLogError, "libusb_open failed: LIBUSB_ERROR_ACCESS");
                return nullptr;
            }
            return std::make_unique<SimUsbDeviceHandle>(camera, camera->generation());
        }
        return nullptr;
    }

    const void* LogIdentity() const override { return this; }

private:
    void Log(int level, const char* message) {
        // A higher level is more detailed. The initial kUsbLogNone keeps the open error below
        // silent until SetDebug raises the level.
        if (level > level_) return;
        // The context's own callback takes precedence over the global one.
        port::UsbLogCallback callback = own_callback_ ? own_callback_ : SimUsbPort::Instance().GlobalLogCallback();
        if (callback) callback(this, level, message);
    }

    int level_ = port::kUsbLogNone;
    port::UsbLogCallback own_callback_ = nullptr;
};

}  // namespace

SimUsbPort& SimUsbPort::Instance() {
    static SimUsbPort port;
    return port;
}

int SimUsbPort::Init(std::unique_ptr<port::UsbContext>* context) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Each failing call uses up one count: after FailNextInit(2, e) two calls return e and the
        // third succeeds. A failing call leaves *context untouched.
        if (failing_inits_ > 0) {
            --failing_inits_;
            return init_error_;
        }
    }
    *context = std::make_unique<SimUsbContext>();
    return port::kUsbSuccess;
}

void SimUsbPort::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    // init_error_ can keep its old value, as it is read only while failing_inits_ is above zero.
    driver_installed_ = true;
    failing_inits_ = 0;
    open_attempts_.clear();
    global_log_callback_ = nullptr;
}

void SimUsbPort::SetDriverInstalled(bool installed) {
    std::lock_guard<std::mutex> lock(mutex_);
    driver_installed_ = installed;
}

bool SimUsbPort::DriverInstalled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return driver_installed_;
}

void SimUsbPort::FailNextInit(int count, int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_inits_ = count;
    init_error_ = error;
}

std::vector<port::Clock::Duration> SimUsbPort::OpenAttempts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_attempts_;
}

void SimUsbPort::NoteOpenAttempt() {
    // The clock is read before the mutex is taken, so the port's lock is not held during a call
    // into the registry.
    const auto now = SimRegistry::Instance().clock().Now();
    std::lock_guard<std::mutex> lock(mutex_);
    open_attempts_.push_back(now);
}

port::UsbLogCallback SimUsbPort::GlobalLogCallback() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return global_log_callback_;
}

void SimUsbPort::SetGlobalLogCallback(port::UsbLogCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    global_log_callback_ = callback;
}

port::UsbPort& SimBackend::GetUsbPort() { return SimUsbPort::Instance(); }

}  // namespace sim
