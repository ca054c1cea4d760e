#pragma once

#include <memory>

#include "port/port.h"
#include "port/sim/sim_registry.h"

namespace sim {

// The port over the simulated world of SimRegistry.
class SimBackend : public port::Backend {
public:
    const char* Name() const override { return "sim"; }
    HRESULT CreateDeviceEnumerator(std::shared_ptr<port::DeviceEnumerator>* enumerator) override;
    port::Clock& GetClock() override { return SimRegistry::Instance().clock(); }
    int AddDevicesChangedListener(std::function<void()> listener) override;
    void RemoveDevicesChangedListener(int id) override;
    // A paced MJPEG stream of the camera's test picture (sim_video_stream.h).
    HRESULT GetVideoInput(const std::string& device_path, const port::VideoFormatRequest& format,
                          port::VideoInput* input) override;
    // The simulated cameras' microphones (sim_microphone.cpp).
    std::shared_ptr<port::AudioCaptureBackend> GetAudioCapture() override;
    port::UsbPort& GetUsbPort() override;  // sim_usb_port.cpp
};

// Resets the simulated world (no devices, clock in the given mode) and makes
// the simulated camera the process's backend.
std::shared_ptr<SimBackend> InstallSimBackend(SimClock::Mode mode = SimClock::Mode::Virtual);

}  // namespace sim
