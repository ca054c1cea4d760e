/*
 * Simulates one camera: its identity, its presence on the bus, its registered property sets and
 * selectors, and the faults a test can inject. A raw property request is parsed in
 * HandlePropertyRequest and passed to ProcessRequest, which checks the generation, takes a fault
 * or runs the handler, and journals the result, all under one mutex. Deferred work and the
 * observer run after the mutex is released. The mutex is not recursive, so handlers must keep to
 * the lookups that do not lock, such as FindSelector and AnnouncedSize, and those in turn rely on
 * the caller holding it.
 */
#include "port/sim/sim_camera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "port/bytes.h"
#include "port/port.h"
#include "port/sim/sim_registry.h"
#include "supported_devices.h"

namespace sim {
namespace {

// A path given by the caller is kept. Otherwise one is built from the ids, with vendor 0x0C45
// appearing as vid_0c45; snprintf cuts it at 255 characters if the instance id is very long.
SimCameraIdentity WithDevicePath(SimCameraIdentity identity) {
    if (identity.device_path.empty()) {
        char path[256];
        std::snprintf(path, sizeof(path),
                      "\\\\?\\usb#vid_%04x&pid_%04x&mi_%02x#%s#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
                      identity.vendor_id, identity.product_id, identity.interface_number,
                      identity.instance_id.c_str());
        identity.device_path = path;
    }
    return identity;
}

std::string InstanceId(int index) {
    char text[32];
    // Steps of 0x1011 keep the ids distinct: index 0 gives 2a5c31f0 and index 1 gives 2a5c4201.
    std::snprintf(text, sizeof(text), "6&%08x&0&0000", 0x2a5c31f0u + static_cast<unsigned>(index) * 0x1011u);
    return text;
}

}  // namespace

std::string Describe(const SimRequest& request) {
    // Both tables are indexed by the enum's value, so their order must follow SimOp and
    // SimChannel, and a new enumerator needs an entry here.
    static const char* const kOps[] = {"size?", "get", "set", "range"};
    static const char* const kChannels[] = {"xu", "ks", "camera-control", "video-proc-amp", "usb-control",
                                            "usb-bulk"};
    char head[160];
    std::snprintf(head, sizeof(head), "#%llu %s %s id=%u len=%u -> %s returned=%u",
                  static_cast<unsigned long long>(request.sequence), kChannels[static_cast<int>(request.channel)],
                  kOps[static_cast<int>(request.op)], request.id, request.length,
                  HresultText(request.status).c_str(), request.bytes_returned);
    std::string text = head;
    if (!request.data.empty()) {
        text += " data=";
        // At most 16 bytes are printed, as 32 hex digits, with an ellipsis if more follow.
        const std::size_t shown = std::min<std::size_t>(request.data.size(), 16);
        for (std::size_t i = 0; i < shown; ++i) {
            char byte[4];
            std::snprintf(byte, sizeof(byte), "%02x", request.data[i]);
            text += byte;
        }
        if (shown < request.data.size()) text += "…";
    }
    return text;
}

std::shared_ptr<SimCamera> SimCamera::Create(SimCameraIdentity identity) {
    auto camera = std::make_shared<SimCamera>(std::move(identity));
    // Done after construction because the families register themselves on a finished camera; one
    // made with the constructor alone would have none.
    InstallCameraFamilies(*camera);
    return camera;
}

std::shared_ptr<SimCamera> SimCamera::CreateDefault(int index) {
    // Indexes beyond the model table wrap around, so cameras can share a model while their
    // instance id, uuid and serial number still differ.
    const SupportedDevice& model = kSupportedDevices[index % kSupportedDeviceCount];
    SimCameraIdentity identity;
    identity.friendly_name = model.model_name;
    identity.vendor_id = model.vendor_id;
    identity.product_id = model.product_id;
    identity.instance_id = InstanceId(index);
    auto camera = Create(identity);
    camera->UpdateState([index](SimCameraState& state) {
        char uuid[40];
        std::snprintf(uuid, sizeof(uuid), "%08x%08x%08x%08x", 0x5a4e5458u, 0x4f524c4fu, 0x20230917u,
                      0x00001000u + static_cast<unsigned>(index));
        char serial[32];
        // Index 0 gives the number 1001, padded to 001001.
        std::snprintf(serial, sizeof(serial), "ZXO23%06d", 1001 + index);
        state.info.name = "Orlo";
        state.info.uuid = uuid;
        state.info.firmware_version = "v1.3.1.5_build14";
        state.info.value1 = 1;
        state.serial_number = serial;
    });
    return camera;
}

std::shared_ptr<SimCamera> SimCamera::CreateOtherWebcam(int index) {
    SimCameraIdentity identity;
    identity.friendly_name = "Integrated Webcam";
    identity.vendor_id = 0x0C45;
    identity.product_id = static_cast<std::uint16_t>(0x6713 + index);
    // The offset of 100 keeps these ids apart from those of default cameras with an index below
    // 100.
    identity.instance_id = InstanceId(100 + index);
    return Create(identity);
}

SimCamera::SimCamera(SimCameraIdentity identity) : identity_(WithDevicePath(std::move(identity))) {}

bool SimCamera::IsPresent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_;
}

bool SimCamera::IsVideoDevice() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_ && personality_ == Personality::Uvc;
}

Personality SimCamera::personality() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return personality_;
}

std::uint64_t SimCamera::generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

// Changes presence, personality and generation in one locked step, so no request sees a mix of old
// and new.
void SimCamera::SetPresence(bool present, Personality personality, bool new_generation) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        present_ = present;
        personality_ = personality;
        if (new_generation) ++generation_;
    }
    // Called with the mutex released, since whoever is notified may ask this camera for its state,
    // which locks again.
    SimRegistry::Instance().NotifyIfListed(this);
}

// Raising the generation here is what invalidates existing handles for good.
void SimCamera::Unplug() { SetPresence(false, personality(), true); }

// The generation stays, as Unplug has already raised it: a handle from generation 3 finds 4 after
// the replug and remains unreachable.
void SimCamera::Replug() { SetPresence(true, personality(), false); }

// A new personality is a new USB device: handles to the old one are gone.
void SimCamera::SetPersonality(Personality personality) { SetPresence(IsPresent(), personality, true); }

bool SimCamera::Reachable(std::uint64_t generation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_ && generation == generation_;
}

SimCameraState SimCamera::State() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

// The callback runs with the mutex held, so it must not call methods of this camera that lock,
// such as State or IsPresent.
void SimCamera::UpdateState(const std::function<void(SimCameraState&)>& update) {
    std::lock_guard<std::mutex> lock(mutex_);
    update(state_);
}

// Does not lock. The pointer leads into the selector map, so use it only while the mutex is held;
// null means the number is not registered.
const SimSelector* SimCamera::FindSelector(std::uint32_t selector) const {
    auto it = selectors_.find(selector);
    return it == selectors_.end() ? nullptr : &it->second;
}

void SimCamera::RegisterPropertySet(const port::Guid& set, SimChannel channel, SimPropertySetHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    property_sets_[set] = {channel, std::move(handler)};
}

void SimCamera::RegisterSelector(std::uint32_t selector, SimSelector handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    selectors_[selector] = std::move(handler);
}

std::vector<SimRequest> SimCamera::Journal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return journal_;
}

std::vector<SimRequest> SimCamera::Requests(const SimMatch& match) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SimRequest> matching;
    for (const auto& request : journal_) {
        if (match.Matches(request)) matching.push_back(request);
    }
    return matching;
}

void SimCamera::ClearJournal() {
    std::lock_guard<std::mutex> lock(mutex_);
    journal_.clear();
}

void SimCamera::SetJournalLimit(std::size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least one entry is kept, because with a limit of 0 the append would try to erase from an
    // empty journal.
    journal_limit_ = std::max<std::size_t>(limit, 1);
    // Drops the oldest entries: ten entries with a limit of 4 lose the first six.
    if (journal_.size() > journal_limit_) journal_.erase(journal_.begin(), journal_.end() - journal_limit_);
}

void SimCamera::AppendJournalLocked(SimRequest request) {
    // The parameter is a copy, so sequence and time are set in the journal entry and not in the
    // caller's request. Numbering continues after ClearJournal.
    request.sequence = next_sequence_++;
    request.time = SimRegistry::Instance().clock().Now();
    if (journal_.size() >= journal_limit_) journal_.erase(journal_.begin());
    journal_.push_back(std::move(request));
}

void SimCamera::FailNext(int count, HRESULT status, const SimMatch& match) {
    if (count <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Faults queue in the order they are added, each with its own match and countdown.
    faults_.push_back({match, count, status});
}

// Overrides the size a selector announces; nullopt brings back its own size.
void SimCamera::SetSelectorSize(std::uint32_t selector, std::optional<std::uint32_t> size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (size) selector_sizes_[selector] = *size;
    else selector_sizes_.erase(selector);
}

void SimCamera::LimitDelivery(std::uint32_t selector, std::optional<std::uint32_t> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes) delivery_limits_[selector] = *bytes;
    else delivery_limits_.erase(selector);
}

void SimCamera::SetReplyOverride(std::uint32_t selector, std::optional<std::vector<std::uint8_t>> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes) reply_overrides_[selector] = std::move(*bytes);
    else reply_overrides_.erase(selector);
}

// Removes the injected faults and the size, delivery and reply overrides; the journal, the
// observer and the bind hook stay.
void SimCamera::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    selector_sizes_.clear();
    delivery_limits_.clear();
    reply_overrides_.clear();
}

std::uint32_t SimCamera::AnnouncedSize(std::uint32_t selector, std::uint32_t own_size) const {
    auto it = selector_sizes_.find(selector);
    return it == selector_sizes_.end() ? own_size : it->second;
}

std::uint32_t SimCamera::DeliveredSize(std::uint32_t selector, std::uint32_t announced) const {
    auto it = delivery_limits_.find(selector);
    // A limit can only shorten a reply: with 52 bytes announced, a limit of 20 delivers 20 and a
    // limit of 100 still 52.
    return it == delivery_limits_.end() ? announced : std::min(announced, it->second);
}

// Null means no override, whereas an override with no bytes gives a pointer to an empty vector.
const std::vector<std::uint8_t>* SimCamera::ReplyOverride(std::uint32_t selector) const {
    auto it = reply_overrides_.find(selector);
    return it == reply_overrides_.end() ? nullptr : &it->second;
}

// The first matching fault wins and it alone is counted down. With a count of 2 it answers two
// matching requests and is then removed.
std::optional<HRESULT> SimCamera::TakeFaultLocked(const SimRequest& request) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!it->match.Matches(request)) continue;
        // Copied first, because erasing the fault invalidates the iterator.
        const HRESULT status = it->status;
        if (--it->remaining <= 0) faults_.erase(it);
        return status;
    }
    return std::nullopt;
}

void SimCamera::SetRequestObserver(std::function<void(const SimRequest&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void SimCamera::SetBindHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    bind_hook_ = std::move(hook);
}

void SimCamera::NoteBind() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and run outside it, so the hook can call Unplug or other locking
        // methods.
        hook = bind_hook_;
    }
    ++bind_count_;
    if (hook) hook();
}

// The answer callback runs under the mutex, so requests to one camera are handled one at a time
// and journaled in that order.
HRESULT SimCamera::ProcessRequest(std::uint64_t generation, SimRequest* request,
                                  const std::function<HRESULT(SimRequest&)>& answer) {
    std::vector<std::function<void()>> after;
    std::function<void(const SimRequest&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stale or unplugged handle returns early: no fault is used up, nothing is journaled and
        // the observer is not called.
        if (!present_ || generation != generation_) {
            request->bytes_returned = 0;
            return request->status = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
        }
        // A fault takes the place of the handler, so a failed set leaves the camera's state as it
        // was.
        if (auto fault = TakeFaultLocked(*request)) {
            request->status = *fault;
            request->bytes_returned = 0;
        } else {
            request->status = answer(*request);
        }
        AppendJournalLocked(*request);
        // Swapping empties the member under the lock, so each queued function is run once, by the
        // request that collected it.
        after.swap(after_request_);
        observer = observer_;
    }
    for (auto& fn : after) fn();
    if (observer) observer(*request);
    return request->status;
}

// Locks by itself, so it has to be called before ProcessRequest and not from within its answer.
SimChannel SimCamera::ChannelOf(const port::Guid& set) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = property_sets_.find(set);
    return it == property_sets_.end() ? SimChannel::KsProperty : it->second.channel;
}

HRESULT SimCamera::HandlePropertyRequest(std::uint64_t generation, const void* property,
                                         std::uint32_t property_length, void* data, std::uint32_t data_length,
                                         std::uint32_t* bytes_returned) {
    const auto* bytes = static_cast<const std::uint8_t*>(property);
    auto* buffer = static_cast<std::uint8_t*>(data);
    // The header needs 24 bytes: 16 for the set, 4 for the id and 4 for the flags. A null buffer
    // is accepted only with length 0.
    const bool well_formed = bytes && property_length >= 24 && (buffer || data_length == 0);
    SimRequest request;
    request.length = data_length;
    if (well_formed) {
        request.property.assign(bytes, bytes + property_length);
        request.set = port::Guid::FromBytes(bytes);
        request.id = port::GetLe32(bytes + 16);
        request.flags = port::GetLe32(bytes + 20);
        // The set flag is tested first, so a set without data remains a set and is not taken for a
        // size query.
        request.op = (request.flags & port::kPropertyTypeSet) ? SimOp::Set
                     : data_length == 0                       ? SimOp::SizeQuery
                                                              : SimOp::Get;
        request.channel = ChannelOf(request.set);
        // The payload is copied before the handler runs, so the journal shows what the host sent.
        if (request.op == SimOp::Set) request.data.assign(buffer, buffer + data_length);
    }
    ProcessRequest(generation, &request, [&](SimRequest& r) -> HRESULT {
        // Rejected here rather than at the top, so that a malformed request is journaled too and a
        // disconnected camera still reports its disconnection.
        if (!well_formed) return E_INVALIDARG;
        auto set = property_sets_.find(r.set);
        if (set == property_sets_.end()) return HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND);
        std::uint32_t returned = 0;
        const HRESULT status = set->second.handler(*this, {r, buffer, data_length}, &returned);
        r.bytes_returned = returned;
        // A handler may report more bytes than the buffer holds; the smaller count keeps the copy
        // within it.
        if (r.op == SimOp::Get && status == S_OK) r.data.assign(buffer, buffer + std::min(returned, data_length));
        return status;
    });
    if (bytes_returned) *bytes_returned = request.bytes_returned;
    return request.status;
}

}  // namespace sim
