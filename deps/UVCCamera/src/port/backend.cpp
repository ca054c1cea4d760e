// The one place that decides which backend the process uses, with the members a
// backend inherits unless it says otherwise, and the disk-system registry.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "port/alsa/alsa_audio_capture.h"
#include "port/disk_system.h"
#include "port/linux/libusb_port.h"
#include "port/linux/linux_backend.h"
#include "port/linux/linux_disk_system.h"
#include "port/port.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_scene_view.h"
#include "uvc_log.h"

namespace port {
namespace {

constexpr int kMaxSimulatedCameras = 8;

// Guards g_backend and stays locked while the first backend is created, so concurrent first
// callers share one. Code run during that creation must not call GetBackend or SetBackend, as the
// mutex is not recursive.
std::mutex g_backend_mutex;
std::shared_ptr<Backend> g_backend;

std::mutex g_disk_system_mutex;
std::shared_ptr<DiskSystem> g_disk_system;

}  // namespace

// Defaults of a backend: no video input of its own, ALSA microphones, libusb.

HRESULT Backend::GetVideoInput(const std::string&, const VideoFormatRequest&, VideoInput* input) {
    // A null input is reported first; otherwise a backend that does not override this answers "not
    // supported" and leaves *input unchanged.
    return input ? HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED) : E_POINTER;
}

std::shared_ptr<AudioCaptureBackend> Backend::GetAudioCapture() {
    static const auto alsa = std::make_shared<AlsaAudioCaptureBackend>();
    return alsa;
}

UsbPort& Backend::GetUsbPort() { return LibusbPort::Instance(); }

// The backend choice.

int SimulatedCameraCount(const char* value) {
    // A null and an empty value both mean one camera.
    const std::string text = value ? value : "";
    if (text.empty()) return 1;
    // Three digits at most keep atoi within range. So "999" is capped to 8 below, while "1000"
    // counts as malformed and gives 1.
    if (text.size() > 3 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        UVC_LOG(WARNING) << "ORLO_SIMULATED_CAMERA=" << text << " is not a camera count, simulating 1 camera";
        return 1;
    }
    const int count = std::atoi(text.c_str());
    if (count > kMaxSimulatedCameras) {
        UVC_LOG(WARNING) << "ORLO_SIMULATED_CAMERA=" << text << ", simulating " << kMaxSimulatedCameras << " cameras";
        return kMaxSimulatedCameras;
    }
    // "0" passes through and gives a simulated backend without default cameras.
    return count;
}

std::shared_ptr<Backend> CreateBackendFromEnvironment() {
    const char* value = std::getenv("ORLO_SIMULATED_CAMERA");
    // Only an unset variable selects the real devices; setting it to an empty text or "0" still
    // selects the simulation.
    if (!value) return std::make_shared<LinuxBackend>();
    const int count = SimulatedCameraCount(value);
    sim::SimRegistry::Instance().Reset(sim::SimClock::Mode::RealTime);
    sim::SimRegistry::Instance().AddDefaultCameras(count);
    // People walk in front of the demo's cameras, so tracking has someone to follow.
    const auto cameras = sim::SimRegistry::Instance().Cameras();
    // The position is passed along with each camera, so the figures can differ from camera to
    // camera.
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        sim::SimAddDemoFigures(*cameras[i], static_cast<int>(i));
        cameras[i]->SetJournalLimit(sim::SimCamera::kProgramJournalLimit);
    }
    auto backend = std::make_shared<sim::SimBackend>();
    UVC_LOG(INFO) << "using " << count << " simulated camera(s)";
    return backend;
}

std::shared_ptr<Backend> GetBackend() {
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    // The environment is read when there is no backend yet, so later changes to the variable have
    // no effect while one is set.
    if (!g_backend) g_backend = CreateBackendFromEnvironment();
    return g_backend;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    // Callers still holding the previous backend keep it alive through their shared_ptr. Setting
    // null makes the next GetBackend choose from the environment again.
    g_backend = std::move(backend);
}

HRESULT GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input) {
    if (!input) return E_POINTER;
    // GetBackend releases the mutex before the device is queried, so a slow device does not block
    // other users of the backend.
    return GetBackend()->GetVideoInput(device_path, format, input);
}

// The disk system.

std::shared_ptr<DiskSystem> GetDiskSystem() {
    std::lock_guard<std::mutex> lock(g_disk_system_mutex);
    // Created on first use unless SetDiskSystem has supplied one; setting null brings the Linux
    // one back on the next call.
    if (!g_disk_system) g_disk_system = std::make_shared<LinuxDiskSystem>();
    return g_disk_system;
}

void SetDiskSystem(std::shared_ptr<DiskSystem> system) {
    std::lock_guard<std::mutex> lock(g_disk_system_mutex);
    g_disk_system = std::move(system);
}

}  // namespace port
