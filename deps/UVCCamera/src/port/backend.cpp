#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "port/linux/libusb_port.h"
#include "port/linux/linux_backend.h"
#include "port/port.h"
#include "port/sim/sim_backend.h"
#include "utilities/log/logger.h"

namespace port {
namespace {

constexpr int kMaxSimulatedCameras = 8;

std::mutex g_backend_mutex;
std::shared_ptr<Backend> g_backend;

}  // namespace

UsbPort& Backend::GetUsbPort() { return LibusbPort::Instance(); }

int SimulatedCameraCount(const char* value) {
    const std::string text = value ? value : "";
    if (text.empty()) return 1;
    if (text.size() > 3 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        LOG(WARNING) << "ORLO_SIMULATED_CAMERA=" << text << " is not a camera count, simulating 1 camera";
        return 1;
    }
    const int count = std::atoi(text.c_str());
    if (count > kMaxSimulatedCameras) {
        LOG(WARNING) << "ORLO_SIMULATED_CAMERA=" << text << ", simulating " << kMaxSimulatedCameras << " cameras";
        return kMaxSimulatedCameras;
    }
    return count;
}

std::shared_ptr<Backend> CreateBackendFromEnvironment() {
    const char* value = std::getenv("ORLO_SIMULATED_CAMERA");
    if (!value) return std::make_shared<LinuxBackend>();
    const int count = SimulatedCameraCount(value);
    sim::SimRegistry::Instance().Reset(sim::SimClock::Mode::RealTime);
    sim::SimRegistry::Instance().AddDefaultCameras(count);
    auto backend = std::make_shared<sim::SimBackend>();
    LOG(INFO) << "using " << count << " simulated camera(s)";
    return backend;
}

std::shared_ptr<Backend> GetBackend() {
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    if (!g_backend) g_backend = CreateBackendFromEnvironment();
    return g_backend;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard<std::mutex> lock(g_backend_mutex);
    g_backend = std::move(backend);
}

}  // namespace port
