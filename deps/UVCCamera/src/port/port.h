#pragma once

// The camera library's platform seam. The library's logic is written against
// these small interfaces; port/linux talks to real devices and port/sim to the
// simulated camera. Shapes follow what the library expects of a capture stack:
// a device enumerator that lists video-input devices as monikers (friendly name
// plus a device path), a capture filter bound from a moniker, and a property
// request interface on that filter for the vendor extension unit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "port/audio_capture.h"
#include "port/clock.h"
#include "port/frame_source.h"
#include "port/guid.h"
#include "port/media_format.h"
#include "port/standard_controls.h"
#include "port/status.h"
#include "port/usb_port.h"
#include "port/video_input.h"

namespace port {

// Flags of a property request.
constexpr std::uint32_t kPropertyTypeGet = 0x00000001;
constexpr std::uint32_t kPropertyTypeSet = 0x00000002;
constexpr std::uint32_t kPropertyTypeTopology = 0x10000000;

// Size of a property request that addresses a node (set, id, flags, node id, reserved).
constexpr std::uint32_t kPropertyNodeRequestSize = 32;

// Property requests on one bound capture filter. A get with no data buffer and
// length 0 is a size query: the device answers HRESULT_FROM_WIN32(ERROR_MORE_DATA)
// and the size in *bytes_returned. A device that has gone away answers
// HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED).
class KsControl {
public:
    virtual ~KsControl() = default;
    virtual HRESULT KsProperty(const void* property, std::uint32_t property_length, void* data,
                               std::uint32_t data_length, std::uint32_t* bytes_returned) = 0;
};

// One bound capture device. Holding it keeps the device's handle; interfaces are
// asked for per call.
class CaptureFilter {
public:
    virtual ~CaptureFilter() = default;
    // Null when the device offers no property requests.
    virtual std::shared_ptr<KsControl> QueryKsControl() = 0;

    // Standard controls (port/standard_controls.h); null when the device lacks
    // that interface. Relative pan/tilt and power-line frequency go through
    // QueryKsControl on the standard property sets instead.
    virtual std::shared_ptr<StandardControl> QueryCameraControl() { return nullptr; }
    virtual std::shared_ptr<StandardControl> QueryVideoProcAmp() { return nullptr; }
    // The filter's pins in order (port/media_format.h); a failing status when
    // they cannot be listed.
    virtual HRESULT EnumPins(std::vector<std::shared_ptr<Pin>>* pins) { return E_NOTIMPL; }
    // The capture pin's stream for a frame grabber (port/frame_source.h); null
    // when the device cannot stream.
    virtual std::shared_ptr<FrameSource> QueryFrameSource() { return nullptr; }
};

// One entry of the video-input category.
class Moniker {
public:
    virtual ~Moniker() = default;
    // The device path, UTF-8.
    virtual HRESULT GetDisplayName(std::string* name) = 0;
    // The "FriendlyName" property, UTF-8.
    virtual HRESULT ReadFriendlyName(std::string* name) = 0;
    virtual HRESULT BindToFilter(std::shared_ptr<CaptureFilter>* filter) = 0;
};

class DeviceEnumerator {
public:
    virtual ~DeviceEnumerator() = default;
    // S_OK with the monikers in enumeration order; S_FALSE and no monikers when the
    // category is empty; a negative status when the enumeration fails.
    virtual HRESULT EnumerateVideoInputDevices(std::vector<std::shared_ptr<Moniker>>* monikers) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual HRESULT CreateDeviceEnumerator(std::shared_ptr<DeviceEnumerator>* enumerator) = 0;
    virtual Clock& GetClock() = 0;
    // The listener runs on whichever thread noticed the change, without locks held.
    virtual int AddDevicesChangedListener(std::function<void()> listener) = 0;
    virtual void RemoveDevicesChangedListener(int id) = 0;
    // How FFmpeg opens the video of the device with this path (port/video_input.h).
    virtual HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format,
                                  VideoInput* input);
    // Microphones (port/audio_capture.h); ALSA unless a backend says otherwise.
    virtual std::shared_ptr<AudioCaptureBackend> GetAudioCapture();
    // The simple-class USB device's seam; libusb unless a backend simulates it.
    virtual UsbPort& GetUsbPort();
};

// The process's backend, created on first use by CreateBackendFromEnvironment.
std::shared_ptr<Backend> GetBackend();
// Replaces the process's backend; null makes the next GetBackend choose again.
void SetBackend(std::shared_ptr<Backend> backend);
// The simulated camera when ORLO_SIMULATED_CAMERA is set (its value: the number
// of simulated cameras, default 1), the real backend otherwise.
std::shared_ptr<Backend> CreateBackendFromEnvironment();
// Number of simulated cameras for a value of ORLO_SIMULATED_CAMERA.
int SimulatedCameraCount(const char* value);

}  // namespace port
