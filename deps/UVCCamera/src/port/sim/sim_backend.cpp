/*
 * Presents the cameras of SimRegistry through the port's capture interfaces. An enumerator turns
 * the registry's video devices into monikers, and binding a moniker yields a filter that remembers
 * the camera's generation at that moment. The controls, pins and frame source asked of the filter
 * are all created with that same generation, which is how property requests from before an unplug
 * are told from current ones. The registry is shared by the whole process, so InstallSimBackend
 * resets it before putting a new backend in place.
 */
#include "port/sim/sim_backend.h"

#include "port/sim/sim_media.h"
#include "port/sim/sim_standard_controls.h"
#include "port/sim/sim_usb_port.h"
#include "port/sim/sim_video_stream.h"

namespace sim {
namespace {

// Holds no device state; the generation goes along with every request, so a control obtained
// before an unplug keeps failing after the camera is plugged in again.
class SimKsControl : public port::KsControl {
public:
    SimKsControl(std::shared_ptr<SimCamera> camera, std::uint64_t generation)
        : camera_(std::move(camera)), generation_(generation) {}

    HRESULT KsProperty(const void* property, std::uint32_t property_length, void* data, std::uint32_t data_length,
                       std::uint32_t* bytes_returned) override {
        return camera_->HandlePropertyRequest(generation_, property, property_length, data, data_length,
                                              bytes_returned);
    }

private:
    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
};

// A bound device; it stays tied to the plug-in it was bound in.
class SimFilter : public port::CaptureFilter {
public:
    SimFilter(std::shared_ptr<SimCamera> camera, std::uint64_t generation)
        : camera_(std::move(camera)), generation_(generation) {
        // Paired with the note in the destructor, so the camera can keep account of its filters.
        camera_->NoteFilterCreated();
    }
    ~SimFilter() override { camera_->NoteFilterDestroyed(); }

    std::shared_ptr<port::KsControl> QueryKsControl() override {
        if (!camera_->identity().offers_ks_control) return nullptr;
        // Each call makes a new object that shares ownership of the camera, so it may outlive the
        // filter.
        return std::make_shared<SimKsControl>(camera_, generation_);
    }
    std::shared_ptr<port::StandardControl> QueryCameraControl() override {
        return CreateSimStandardControl(camera_, generation_, SimChannel::CameraControl);
    }
    std::shared_ptr<port::StandardControl> QueryVideoProcAmp() override {
        return CreateSimStandardControl(camera_, generation_, SimChannel::VideoProcAmp);
    }
    HRESULT EnumPins(std::vector<std::shared_ptr<port::Pin>>* pins) override {
        return EnumSimPins(camera_, generation_, pins);
    }
    std::shared_ptr<port::FrameSource> QueryFrameSource() override {
        return CreateSimFrameSource(camera_, generation_);
    }

private:
    std::shared_ptr<SimCamera> camera_;
    std::uint64_t generation_;
};

// Stores no generation, so a moniker listed before a replug can still bind, and gets the
// generation current at that time.
class SimMoniker : public port::Moniker {
public:
    explicit SimMoniker(std::shared_ptr<SimCamera> camera) : camera_(std::move(camera)) {}

    HRESULT GetDisplayName(std::string* name) override {
        if (!name) return E_POINTER;
        if (!camera_->identity().display_name_readable) return E_FAIL;
        *name = camera_->device_path();
        return S_OK;
    }
    HRESULT ReadFriendlyName(std::string* name) override {
        if (!name) return E_POINTER;
        if (!camera_->identity().friendly_name_readable) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        *name = camera_->identity().friendly_name;
        return S_OK;
    }
    HRESULT BindToFilter(std::shared_ptr<port::CaptureFilter>* filter) override {
        if (!filter) return E_POINTER;
        if (!camera_->identity().bindable) return E_FAIL;
        // Read before NoteBind, whose hook may unplug the camera. If the hook unplugs and replugs
        // it, the generation goes from, say, 3 to 4 and the check below fails although the camera
        // is present; reading it afterwards would hide the change.
        const std::uint64_t generation = camera_->generation();
        camera_->NoteBind();
        if (!camera_->Reachable(generation)) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
        *filter = std::make_shared<SimFilter>(camera_, generation);
        return S_OK;
    }

private:
    std::shared_ptr<SimCamera> camera_;
};

class SimDeviceEnumerator : public port::DeviceEnumerator {
public:
    HRESULT EnumerateVideoInputDevices(std::vector<std::shared_ptr<port::Moniker>>* monikers) override {
        if (!monikers) return E_POINTER;
        // Cleared ahead of the fault check, so a failed enumeration leaves no old monikers behind.
        monikers->clear();
        auto& registry = SimRegistry::Instance();
        if (auto fault = registry.TakeEnumerationFault(SimRegistry::EnumerationStage::EnumerateCategory)) {
            return *fault;
        }
        for (auto& camera : registry.VideoDevices()) monikers->push_back(std::make_shared<SimMoniker>(camera));
        // S_FALSE is a success code, so a FAILED test alone does not tell a caller that the list
        // is empty.
        return monikers->empty() ? S_FALSE : S_OK;
    }
};

}  // namespace

HRESULT SimBackend::CreateDeviceEnumerator(std::shared_ptr<port::DeviceEnumerator>* enumerator) {
    if (!enumerator) return E_POINTER;
    // A pending fault is returned as the status and leaves the caller's pointer untouched.
    if (auto fault = SimRegistry::Instance().TakeEnumerationFault(SimRegistry::EnumerationStage::CreateEnumerator)) {
        return *fault;
    }
    *enumerator = std::make_shared<SimDeviceEnumerator>();
    return S_OK;
}

int SimBackend::AddDevicesChangedListener(std::function<void()> listener) {
    return SimRegistry::Instance().AddListener(std::move(listener));
}

void SimBackend::RemoveDevicesChangedListener(int id) { SimRegistry::Instance().RemoveListener(id); }

HRESULT SimBackend::GetVideoInput(const std::string& device_path, const port::VideoFormatRequest& format,
                                  port::VideoInput* input) {
    if (!input) return E_POINTER;
    for (auto& camera : SimRegistry::Instance().VideoDevices()) {
        // Paths are compared exactly, case included. A path that matches no listed device ends in
        // the same status as a disconnected one.
        if (camera->device_path() != device_path) continue;
        std::shared_ptr<SimVideoStream> stream;
        const HRESULT hr = SimVideoStream::Start(camera, format, &stream);
        // The caller's input is written only once the stream has started.
        if (FAILED(hr)) return hr;
        *input = SimVideoStream::InputFor(stream);
        return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
}

std::shared_ptr<SimBackend> InstallSimBackend(SimClock::Mode mode) {
    SimRegistry::Instance().Reset(mode);
    SimUsbPort::Instance().Reset();
    auto backend = std::make_shared<SimBackend>();
    port::SetBackend(backend);
    return backend;
}

}  // namespace sim
