#pragma once

// Fixture for tests that talk to the simulated camera: each test starts with an
// empty simulated world on virtual time installed as the camera library's
// backend, and leaves none behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "port/sim/sim_backend.h"
#include "port/sim/sim_camera.h"
#include "uvc_camera.h"

namespace orlo_test {

// Makes the simulated camera report this firmware version from now on.
inline void SetFirmware(sim::SimCamera& camera, const std::string& version) {
    camera.UpdateState([&version](sim::SimCameraState& state) { state.info.firmware_version = version; });
}

class SimCameraTest : public ::testing::Test {
protected:
    void SetUp() override { sim::InstallSimBackend(); }
    void TearDown() override {
        sim::SimRegistry::Instance().Reset();
        port::SetBackend(nullptr);
    }

    static sim::SimRegistry& registry() { return sim::SimRegistry::Instance(); }
    static sim::SimClock& clock() { return registry().clock(); }

    static void SetFirmware(sim::SimCamera& camera, const std::string& version) {
        orlo_test::SetFirmware(camera, version);
    }

    // A supported camera with its own identity, appended to the device list.
    static std::shared_ptr<sim::SimCamera> AddCamera() { return registry().AddDefaultCamera(); }

    // The device-list entry of a camera as discovery reports it.
    static CaptureDeviceInfo EntryFor(const sim::SimCamera& camera, int index = 0) {
        return {camera.identity().friendly_name, camera.device_path(), index};
    }

    static std::vector<CaptureDeviceInfo> ListDevices() {
        std::vector<CaptureDeviceInfo> list;
        uvc::GetCaptureDeviceList(&list);
        return list;
    }
};

}  // namespace orlo_test
