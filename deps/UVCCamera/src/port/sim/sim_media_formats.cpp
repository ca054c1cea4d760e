// The camera's pins and the formats they offer.
#include "port/bytes.h"
#include "port/port.h"
#include "port/sim/sim_media.h"

namespace sim {
namespace {

// Builds the camera's default pins and formats and exposes them through pin and
// stream-configuration objects. SimMediaState holds the data; EnumSimPins hands out SimPin
// objects, and each can create a SimStreamConfig for the same pin. These objects keep just the
// camera, a generation and a pin index, and fetch the setup again through ReadPin on every call.
// Changes to the media state therefore show at once, and a lost device or removed pin turns into a
// "not connected" error.
struct FrameSize {
    std::int32_t width;
    std::int32_t height;
    std::int64_t min_interval;  // fastest
    std::int64_t max_interval;  // slowest
};

// In 100 ns units with the fraction dropped: 10,000,000 / 30 becomes 333333.
constexpr std::int64_t k60Fps = 166666, k30Fps = 333333, k15Fps = 666666, k5Fps = 2000000;

// Adds two neighbouring entries per size, the VideoInfo form first. Capability indexes depend on
// this order, so three sizes take up six of them.
void AddFormat(std::vector<port::StreamCapability>* caps, std::uint32_t fourcc, std::initializer_list<FrameSize> sizes) {
    for (const FrameSize& size : sizes) {
        for (const port::Guid& type : {port::kFormatVideoInfo, port::kFormatVideoInfo2}) {
            caps->push_back(port::MakeVideoCapability(type, fourcc, size.width, size.height, size.min_interval,
                                                      size.max_interval));
        }
    }
}

HRESULT Gone() { return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED); }

// Reads the pin's setup under the camera's lock; false when the device is gone
// or the pin no longer exists.
bool ReadPin(SimCamera& camera, std::uint64_t generation, std::size_t index, SimPinSetup* setup) {
    if (!camera.Reachable(generation)) return false;
    bool found = false;
    camera.WithFamily<SimMediaState>([&](SimMediaState& media) {
        if (index < media.pins.size()) {
            *setup = media.pins[index];
            found = true;
        }
    });
    return found;
}

class SimStreamConfig : public port::StreamConfig {
public:
    SimStreamConfig(std::shared_ptr<SimCamera> camera, std::uint64_t generation, std::size_t pin)
        : camera_(std::move(camera)), generation_(generation), pin_(pin) {}

    // A reported count can differ from the real list. GetStreamCaps still checks against the real
    // one, so indexes past its end get E_INVALIDARG.
    HRESULT GetNumberOfCapabilities(int* count, int* record_size) override {
        if (!count || !record_size) return E_POINTER;
        SimPinSetup setup;
        if (!ReadPin(*camera_, generation_, pin_, &setup)) return Gone();
        *count = setup.reported_capabilities >= 0 ? setup.reported_capabilities
                                                 : static_cast<int>(setup.capabilities.size());
        *record_size = port::kVideoStreamConfigCapsSize;
        return S_OK;
    }

    HRESULT GetStreamCaps(int index, port::StreamCapability* capability) override {
        if (!capability) return E_POINTER;
        SimPinSetup setup;
        if (!ReadPin(*camera_, generation_, pin_, &setup)) return Gone();
        if (index < 0 || static_cast<std::size_t>(index) >= setup.capabilities.size()) return E_INVALIDARG;
        // With failing_capability 4, indexes 0 to 3 succeed and the rest of the list fails.
        // Indexes outside the list were already rejected above.
        if (setup.failing_capability >= 0 && index >= setup.failing_capability) return E_FAIL;
        *capability = setup.capabilities[static_cast<std::size_t>(index)];
        return S_OK;
    }

private:
    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
    std::size_t pin_;
};

class SimPin : public port::Pin {
public:
    SimPin(std::shared_ptr<SimCamera> camera, std::uint64_t generation, std::size_t index)
        : camera_(std::move(camera)), generation_(generation), index_(index) {}

    HRESULT QueryDirection(port::PinDirection* direction) override {
        if (!direction) return E_POINTER;
        SimPinSetup setup;
        if (!ReadPin(*camera_, generation_, index_, &setup)) return Gone();
        *direction = setup.direction;
        return S_OK;
    }

    HRESULT GetPinCategory(port::Guid* category) override {
        if (!category) return E_POINTER;
        SimPinSetup setup;
        if (!ReadPin(*camera_, generation_, index_, &setup)) return Gone();
        // Stands for a pin without the property-set interface, which is reported differently from
        // a lost device.
        if (!setup.offers_property_set) return E_NOINTERFACE;
        *category = setup.category;
        return S_OK;
    }

    HRESULT EnumMediaTypes(std::vector<port::MediaType>* types) override {
        if (!types) return E_POINTER;
        SimPinSetup setup;
        if (!ReadPin(*camera_, generation_, index_, &setup)) return Gone();
        if (!setup.media_types_enumerable) return E_FAIL;
        // Emptied only after the checks, so a failed call leaves the caller's list as it was. Each
        // capability adds its type, so a size offered in both block forms appears twice.
        types->clear();
        for (const auto& capability : setup.capabilities) types->push_back(capability.type);
        return S_OK;
    }

    std::shared_ptr<port::StreamConfig> QueryStreamConfig() override {
        SimPinSetup setup;
        // Null covers three cases the caller can't tell apart: device gone, pin removed, or no
        // stream configuration offered.
        if (!ReadPin(*camera_, generation_, index_, &setup) || !setup.offers_stream_config) return nullptr;
        return std::make_shared<SimStreamConfig>(camera_, generation_, index_);
    }

private:
    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
    std::size_t index_;
};

}  // namespace

// Yields 12 entries, MJPG at 0 to 5 and NV12 at 6 to 11. The stream runs at the first interval of
// an entry, so choosing MJPG 1920x1080 gives 60 frames per second.
std::vector<port::StreamCapability> DefaultCaptureCapabilities() {
    std::vector<port::StreamCapability> caps;
    AddFormat(&caps, port::kFourCcMjpg,
              {{3840, 2160, k30Fps, k30Fps}, {1920, 1080, k60Fps, k30Fps}, {1280, 720, k60Fps, k30Fps}});
    AddFormat(&caps, port::kFourCcNv12,
              {{3840, 2160, k5Fps, k5Fps}, {1920, 1080, k30Fps, k15Fps}, {1280, 720, k30Fps, k30Fps}});
    return caps;
}

SimMediaState::SimMediaState() {
    SimPinSetup capture;
    capture.capabilities = DefaultCaptureCapabilities();
    // Streams raw 1920x1080 at 30 unless told otherwise.
    for (std::size_t i = 0; i < capture.capabilities.size(); ++i) {
        const auto& type = capture.capabilities[i].type;
        // The type is compared before the width is read, because the header offset used holds for
        // the VideoInfo form only. With the default list the one match is index 8.
        if (type.subtype == port::SubtypeFromFourCc(port::kFourCcNv12) && type.format_type == port::kFormatVideoInfo &&
            port::GetLe32(&type.format[port::kVideoInfoBitmapHeaderOffset + 4]) == 1920) {
            stream_capability = i;
        }
    }
    SimPinSetup still;
    still.category = port::kPinCategoryStill;
    AddFormat(&still.capabilities, port::kFourCcMjpg,
              {{3840, 2160, k30Fps, k30Fps}, {1920, 1080, k30Fps, k30Fps}, {1280, 720, k30Fps, k30Fps}});
    // ReadStreamFormat uses the first capture pin it meets, and pin objects refer to this list by
    // index, so the order matters.
    pins = {capture, still};
}

// Only the count and the enumeration flag are read under the lock. If pins are removed afterwards,
// the SimPin objects beyond the end report the device as gone. The output list is replaced only on
// success.
HRESULT EnumSimPins(const std::shared_ptr<SimCamera>& camera, std::uint64_t generation,
                    std::vector<std::shared_ptr<port::Pin>>* pins) {
    if (!pins) return E_POINTER;
    if (!camera->Reachable(generation)) return Gone();
    std::size_t count = 0;
    bool enumerable = true;
    camera->WithFamily<SimMediaState>([&](SimMediaState& media) {
        count = media.pins.size();
        enumerable = media.pins_enumerable;
    });
    if (!enumerable) return E_FAIL;
    pins->clear();
    for (std::size_t i = 0; i < count; ++i) pins->push_back(std::make_shared<SimPin>(camera, generation, i));
    return S_OK;
}

}  // namespace sim
