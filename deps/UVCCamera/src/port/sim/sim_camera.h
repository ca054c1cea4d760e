#pragma once

// One simulated camera: its identity, the state its firmware keeps, the
// protocol handlers that answer requests from that state, a journal of every
// request that reached it, and injectable faults. One object per device is
// shared by every filter bound to it, and so by both facades of a camera.
//
// Protocol families install themselves through InstallCameraFamilies
// (sim_families.cpp): each registers property-set handlers or extension-unit
// selectors and keeps its own state with family<T>().

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "port/guid.h"
#include "port/sim/sim_request.h"
#include "port/status.h"

namespace sim {

// Which USB personality the camera currently shows.
enum class Personality { Uvc, SimpleClass, MassStorage };

struct SimCameraIdentity {
    std::string friendly_name;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint8_t interface_number = 0;
    std::string instance_id = "6&2a5c31f0&0&0000";
    // Empty: a USB device path built from the ids, interface and instance.
    std::string device_path;
    // Enumeration behaviour of this device.
    bool display_name_readable = true;
    bool friendly_name_readable = true;
    bool bindable = true;
    bool offers_ks_control = true;
};

// Selector 3 as the camera keeps it.
struct SimDeviceInfo {
    std::string name;
    bool flag = false;
    std::string uuid;
    std::string firmware_version;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::uint8_t value3 = 0;
};

// Selector 11 as the camera keeps it.
struct SimDeviceStatus {
    std::uint8_t state0 = 0;
    std::uint8_t state1 = 0;
    std::uint8_t reserved = 0;
    bool streaming = false;  // a stream that another program runs
    bool upgrading = false;
    // The camera's own two streams, each with its own state: the preview's
    // compressed video and the frame grabber's pictures.
    bool preview_running = false;
    bool grabber_running = false;

    // What the status byte reports: any stream at all.
    bool AnyStream() const { return streaming || preview_running || grabber_running; }
};

// Everything the camera's firmware keeps about the device as a whole.
struct SimCameraState {
    SimDeviceInfo info;
    SimDeviceStatus status;
    std::string serial_number;
    std::string alias_name;
    std::string extra_info;
    std::int32_t device_value = 0;
    std::vector<std::uint8_t> control_commands;  // selector 14 commands received
};

class SimCamera;

// One extension-unit selector: the size the camera announces and how it answers.
// read returns the selector's content (shorter content is padded with zeros);
// write receives exactly the announced number of bytes. A missing function
// makes that direction unsupported. Both run with the camera's lock held.
struct SimSelector {
    std::uint32_t size = 0;
    std::function<std::vector<std::uint8_t>(SimCamera&)> read;
    std::function<HRESULT(SimCamera&, const std::vector<std::uint8_t>&)> write;
};

// A property request as a property-set handler sees it.
struct SimPropertyCall {
    const SimRequest& request;  // set, id, flags, op, property bytes
    std::uint8_t* data;
    std::uint32_t data_length;
};
using SimPropertySetHandler =
    std::function<HRESULT(SimCamera& camera, const SimPropertyCall& call, std::uint32_t* bytes_returned)>;

class SimCamera {
public:
    // A camera with the given identity and every protocol family installed.
    static std::shared_ptr<SimCamera> Create(SimCameraIdentity identity);
    // Supported camera number index: model, names, uuid and serial derived from it.
    static std::shared_ptr<SimCamera> CreateDefault(int index);
    // A camera whose path and ids the library does not support.
    static std::shared_ptr<SimCamera> CreateOtherWebcam(int index);

    explicit SimCamera(SimCameraIdentity identity);
    SimCamera(const SimCamera&) = delete;
    SimCamera& operator=(const SimCamera&) = delete;

    const SimCameraIdentity& identity() const { return identity_; }
    const std::string& device_path() const { return identity_.device_path; }

    // Presence. Unplugging makes every filter bound so far fail for good;
    // plugging in again needs a new look-up. Both notify the registry.
    bool IsPresent() const;
    bool IsVideoDevice() const;  // present and in the UVC personality
    void Unplug();
    void Replug();
    Personality personality() const;
    void SetPersonality(Personality personality);
    std::uint64_t generation() const;

    // Device state, under the camera's lock.
    SimCameraState State() const;
    void UpdateState(const std::function<void(SimCameraState&)>& update);
    template <class T>
    void WithFamily(const std::function<void(T&)>& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        fn(family<T>());
    }

    // For protocol handlers, which run with the lock held.
    SimCameraState& state() { return state_; }
    template <class T>
    T& family() {
        auto& slot = families_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // Runs fn after the current request, once the lock is released (for
    // effects such as leaving the bus, which notify the registry).
    void RunAfterRequest(std::function<void()> fn) { after_request_.push_back(std::move(fn)); }
    const SimSelector* FindSelector(std::uint32_t selector) const;

    // Protocol registration (normally by InstallCameraFamilies).
    void RegisterPropertySet(const port::Guid& set, SimChannel channel, SimPropertySetHandler handler);
    void RegisterSelector(std::uint32_t selector, SimSelector handler);

    // Journal of the requests that reached the camera, oldest first. The oldest
    // entries are dropped beyond the limit (default 10000, for tests that read it).
    // The program's own simulated cameras keep a short one: nobody reads it there, and
    // a long one grows with every poll for hours.
    static constexpr std::size_t kProgramJournalLimit = 64;
    std::vector<SimRequest> Journal() const;
    std::vector<SimRequest> Requests(const SimMatch& match) const;
    void ClearJournal();
    void SetJournalLimit(std::size_t limit);

    // Faults.
    // The next count matching requests return status without any effect and
    // without data; a non-negative status models a success that carries nothing.
    void FailNext(int count, HRESULT status, const SimMatch& match = {});
    // The selector announces and transfers size bytes instead of its own size
    // (content is cut or padded with zeros); nullopt restores it.
    void SetSelectorSize(std::uint32_t selector, std::optional<std::uint32_t> size);
    // Reads of the selector deliver at most bytes, though the full size is announced.
    void LimitDelivery(std::uint32_t selector, std::optional<std::uint32_t> bytes);
    // Reads of the selector answer these bytes instead of the camera's state.
    void SetReplyOverride(std::uint32_t selector, std::optional<std::vector<std::uint8_t>> bytes);
    void ClearFaults();
    // For protocol handlers: the size the selector announces now, and how many
    // bytes of it a read delivers.
    std::uint32_t AnnouncedSize(std::uint32_t selector, std::uint32_t own_size) const;
    std::uint32_t DeliveredSize(std::uint32_t selector, std::uint32_t announced) const;
    const std::vector<std::uint8_t>* ReplyOverride(std::uint32_t selector) const;

    // Hooks for tests. The observer runs after each request without the lock;
    // the bind hook runs whenever a filter is bound.
    void SetRequestObserver(std::function<void(const SimRequest&)> observer);
    void SetBindHook(std::function<void()> hook);
    int BindCount() const { return bind_count_; }
    int LiveFilterCount() const { return live_filters_; }

    // Runs one request through the camera: presence, injected faults, answer
    // (with the lock held; it sets the status, bytes_returned and, for reads,
    // data), journal, deferred effects and the observer. Seams other than
    // property requests build their request and answer through this.
    HRESULT ProcessRequest(std::uint64_t generation, SimRequest* request,
                           const std::function<HRESULT(SimRequest&)>& answer);

    // Entry points of the port adapters (sim_backend.cpp).
    HRESULT HandlePropertyRequest(std::uint64_t generation, const void* property, std::uint32_t property_length,
                                  void* data, std::uint32_t data_length, std::uint32_t* bytes_returned);
    // Whether a filter bound in generation can still reach the device.
    bool Reachable(std::uint64_t generation) const;
    void NoteBind();
    void NoteFilterCreated() { ++live_filters_; }
    void NoteFilterDestroyed() { --live_filters_; }

private:
    struct Fault {
        SimMatch match;
        int remaining;
        HRESULT status;
    };
    struct PropertySet {
        SimChannel channel;
        SimPropertySetHandler handler;
    };

    std::optional<HRESULT> TakeFaultLocked(const SimRequest& request);
    SimChannel ChannelOf(const port::Guid& set) const;
    void AppendJournalLocked(SimRequest request);
    void SetPresence(bool present, Personality personality, bool new_generation);

    const SimCameraIdentity identity_;

    mutable std::mutex mutex_;
    bool present_ = true;
    Personality personality_ = Personality::Uvc;
    std::uint64_t generation_ = 1;
    SimCameraState state_;
    std::map<std::type_index, std::shared_ptr<void>> families_;
    std::map<port::Guid, PropertySet> property_sets_;
    std::map<std::uint32_t, SimSelector> selectors_;
    std::vector<std::function<void()>> after_request_;

    std::vector<SimRequest> journal_;
    std::size_t journal_limit_ = 10000;
    std::uint64_t next_sequence_ = 1;

    std::vector<Fault> faults_;
    std::map<std::uint32_t, std::uint32_t> selector_sizes_;
    std::map<std::uint32_t, std::uint32_t> delivery_limits_;
    std::map<std::uint32_t, std::vector<std::uint8_t>> reply_overrides_;

    std::function<void(const SimRequest&)> observer_;
    std::function<void()> bind_hook_;
    std::atomic<int> bind_count_{0};
    std::atomic<int> live_filters_{0};
};

// Installs every protocol family on a new camera (sim_families.cpp).
void InstallCameraFamilies(SimCamera& camera);

}  // namespace sim
