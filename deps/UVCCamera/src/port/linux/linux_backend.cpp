/*
 * Implements device enumeration, binding and hot-plug notification on V4L2. The enumerator lists
 * video nodes as monikers; a moniker opens its node only when bound, and the resulting filter
 * passes that one open device to the controls, pins and frame sources it hands out. GetVideoInput
 * goes from a device path straight to the settings for opening a stream. The ioctl function from
 * the options is handed down to every open, so one replacement reaches them all. Listeners share a
 * single monitor, started with the first of them.
 */
#include "port/linux/linux_backend.h"

#include "port/linux/input_frame_source.h"
#include "port/linux/usb_descriptors.h"
#include "port/linux/v4l2_ks_control.h"
#include "port/linux/v4l2_media_formats.h"
#include "port/linux/v4l2_roll_control.h"
#include "port/linux/v4l2_standard_controls.h"
#include "port/linux/v4l2_video_input.h"
#include "uvc_log.h"

namespace port {
namespace {

using v4l2::VideoNode;

// The status is returned unchanged; the log line adds the node's name, which the status cannot
// carry.
HRESULT OpenNode(const std::string& device_node, const v4l2::IoctlFunction& ioctl,
                 std::shared_ptr<v4l2::V4l2Device>* device) {
    const HRESULT hr = v4l2::V4l2Device::Open(device_node, ioctl, device);
    if (FAILED(hr)) UVC_LOG(WARNING) << "cannot open " << device_node << ": " << HresultText(hr);
    return hr;
}

// A bound device: its open node and the extension units its descriptors declare.
class V4l2CaptureFilter : public CaptureFilter {
public:
    V4l2CaptureFilter(std::shared_ptr<v4l2::V4l2Device> device, std::string device_node,
                      std::vector<v4l2::ExtensionUnitDescriptor> units, std::uint32_t roll_cid)
        : device_(std::move(device)),
          device_node_(std::move(device_node)),
          units_(std::move(units)),
          roll_cid_(roll_cid) {}

    std::shared_ptr<KsControl> QueryKsControl() override {
        return std::make_shared<v4l2::V4l2KsControl>(device_, units_);
    }
    std::shared_ptr<StandardControl> QueryCameraControl() override {
        // Only the camera interface receives roll_cid_, which was found once at bind time.
        return std::make_shared<v4l2::V4l2StandardControl>(device_, v4l2::ControlInterface::CameraControl, roll_cid_);
    }
    std::shared_ptr<StandardControl> QueryVideoProcAmp() override {
        return std::make_shared<v4l2::V4l2StandardControl>(device_, v4l2::ControlInterface::VideoProcAmp);
    }
    HRESULT EnumPins(std::vector<std::shared_ptr<Pin>>* pins) override { return v4l2::EnumV4l2Pins(device_, pins); }
    // The stream in the camera's current size, MJPEG when offered.
    std::shared_ptr<FrameSource> QueryFrameSource() override {
        // Local copies let the opener work without the filter: it does not capture this, and the
        // shared pointer keeps the node open. The mapping runs at each start of the stream, so it
        // sees the camera's settings at that moment.
        auto device = device_;
        auto node = device_node_;
        return std::make_shared<InputFrameSource>([device, node](VideoInput* input) {
            *input = v4l2::MapV4l2VideoInput(*device, node, {});
            return S_OK;
        });
    }

private:
    std::shared_ptr<v4l2::V4l2Device> device_;
    const std::string device_node_;
    std::vector<v4l2::ExtensionUnitDescriptor> units_;
    const std::uint32_t roll_cid_;
};

class V4l2Moniker : public Moniker {
public:
    V4l2Moniker(VideoNode node, v4l2::IoctlFunction ioctl) : node_(std::move(node)), ioctl_(std::move(ioctl)) {}

    HRESULT GetDisplayName(std::string* name) override {
        if (!name) return E_POINTER;
        *name = node_.display_name;
        return S_OK;
    }
    HRESULT ReadFriendlyName(std::string* name) override {
        if (!name) return E_POINTER;
        // An empty name counts as a missing property; *name is left alone.
        if (node_.friendly_name.empty()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        *name = node_.friendly_name;
        return S_OK;
    }
    // Opens the node, reads the USB descriptors, derives the extension units and the roll control
    // from them, then builds the filter. Only a failed open fails the bind: for a device that is
    // not USB, or whose descriptors cannot be read, units stays empty and MapRollControl gets a
    // null descriptor pointer.
    HRESULT BindToFilter(std::shared_ptr<CaptureFilter>* filter) override {
        if (!filter) return E_POINTER;
        std::shared_ptr<v4l2::V4l2Device> device;
        const HRESULT hr = OpenNode(node_.device_node, ioctl_, &device);
        if (FAILED(hr)) return hr;
        std::vector<v4l2::ExtensionUnitDescriptor> units;
        std::optional<std::vector<std::uint8_t>> descriptors;
        if (node_.usb) {
            descriptors = v4l2::ReadSysfsBytes(node_.usb_device_dir + "/descriptors");
            if (descriptors) units = v4l2::FindExtensionUnits(*descriptors, node_.interface_number);
        }
        // Must come before device is moved into the filter below, as the mapping still needs it.
        const std::uint32_t roll_cid = v4l2::MapRollControl(*device, descriptors ? &*descriptors : nullptr,
                                                            node_.interface_number, node_.device_node);
        *filter = std::make_shared<V4l2CaptureFilter>(std::move(device), node_.device_node, std::move(units), roll_cid);
        return S_OK;
    }

private:
    const VideoNode node_;
    const v4l2::IoctlFunction ioctl_;
};

class V4l2DeviceEnumerator : public DeviceEnumerator {
public:
    V4l2DeviceEnumerator(v4l2::SysfsPaths paths, v4l2::IoctlFunction ioctl)
        : paths_(std::move(paths)), ioctl_(std::move(ioctl)) {}

    HRESULT EnumerateVideoInputDevices(std::vector<std::shared_ptr<Moniker>>* monikers) override {
        if (!monikers) return E_POINTER;
        monikers->clear();
        for (auto& node : v4l2::ListVideoNodes(paths_)) {
            monikers->push_back(std::make_shared<V4l2Moniker>(std::move(node), ioctl_));
        }
        // S_FALSE is a success code, so FAILED() does not catch an empty list; callers must
        // compare the status or look at the vector.
        return monikers->empty() ? S_FALSE : S_OK;
    }

private:
    const v4l2::SysfsPaths paths_;
    const v4l2::IoctlFunction ioctl_;
};

}  // namespace

LinuxBackend::LinuxBackend() : LinuxBackend(LinuxBackendOptions{}) {}

LinuxBackend::LinuxBackend(LinuxBackendOptions options) : options_(std::move(options)) {}

LinuxBackend::~LinuxBackend() {
    std::unique_ptr<HotplugMonitor> monitor;
    {
        std::lock_guard<std::mutex> lock(monitor_mutex_);
        // The monitor is taken out under the lock but destroyed outside it: its destructor joins
        // the thread, and a listener running there may be waiting for monitor_mutex_ in
        // AddDevicesChangedListener. It must end before the members are destroyed, because its
        // callback uses listeners_.
        monitor.swap(monitor_);
    }
    monitor.reset();
}

HRESULT LinuxBackend::CreateDeviceEnumerator(std::shared_ptr<DeviceEnumerator>* enumerator) {
    if (!enumerator) return E_POINTER;
    *enumerator = std::make_shared<V4l2DeviceEnumerator>(options_.paths, options_.ioctl);
    return S_OK;
}

int LinuxBackend::AddDevicesChangedListener(std::function<void()> listener) {
    // Registered before the monitor starts, so the first listener is in place for the first burst.
    const int id = listeners_.Add(std::move(listener));
    std::lock_guard<std::mutex> lock(monitor_mutex_);
    if (!monitor_started_) {
        // Set before the source is created, so a source that is unavailable is not tried again.
        // Later listeners still get an id.
        monitor_started_ = true;
        auto source = options_.hotplug_source ? options_.hotplug_source() : CreateUdevHotplugSource();
        if (source) {
            monitor_ = std::make_unique<HotplugMonitor>(std::move(source), options_.hotplug_settle,
                                                        [this] { listeners_.Notify(); });
        }
    }
    return id;
}

// The monitor keeps running even after the last listener is removed; it ends with the backend.
void LinuxBackend::RemoveDevicesChangedListener(int id) { listeners_.Remove(id); }

HRESULT LinuxBackend::GetVideoInput(const std::string& device_path, const VideoFormatRequest& format,
                                    VideoInput* input) {
    if (!input) return E_POINTER;
    const auto node = v4l2::FindVideoNode(options_.paths, device_path);
    // A path with no current node is treated as an unplugged device.
    if (!node) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    std::shared_ptr<v4l2::V4l2Device> device;
    // This open serves only the mapping; the node is closed again when the function returns.
    const HRESULT hr = OpenNode(node->device_node, options_.ioctl, &device);
    if (FAILED(hr)) return hr;
    *input = v4l2::MapV4l2VideoInput(*device, node->device_node, format);
    return S_OK;
}

}  // namespace port
