// Which backend the camera library uses, chosen by ORLO_SIMULATED_CAMERA.
#include "port/port.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "port/sim/sim_registry.h"
#include "uvc_camera.h"

namespace {

class BackendChoiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("ORLO_SIMULATED_CAMERA");
        port::SetBackend(nullptr);
        sim::SimRegistry::Instance().Reset();
    }
};

TEST_F(BackendChoiceTest, CameraCountFromTheVariable) {
    struct Case {
        const char* value;
        int count;
    } cases[] = {{"", 1}, {"1", 1}, {"2", 2}, {"0", 0}, {"8", 8}, {"9", 8}, {"999", 8},
                 {"two", 1}, {"-1", 1}, {" 2", 1}, {"99999999999999999999", 1}};
    for (const auto& c : cases) EXPECT_EQ(port::SimulatedCameraCount(c.value), c.count) << '"' << c.value << '"';
}

TEST_F(BackendChoiceTest, SimulatedCamerasWhenTheVariableIsSet) {
    setenv("ORLO_SIMULATED_CAMERA", "2", 1);
    port::SetBackend(nullptr);
    auto backend = port::GetBackend();
    EXPECT_STREQ(backend->Name(), "sim");
    EXPECT_EQ(port::GetBackend(), backend);  // chosen once
    std::vector<CaptureDeviceInfo> list;
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), S_OK);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].index, 1);

    // The demo's simulated cameras answer like real ones.
    uvc::UVCCameraExtendController controller(list[0]);
    DeviceInfo info;
    ASSERT_TRUE(controller.GetDeviceInfo(&info));
    EXPECT_EQ(info.firmware_version, "v1.3.1.5_build14");
    EXPECT_EQ(info.uuid.size(), 32u);

    // The program polls its camera as long as it runs: the journal, which only tests
    // read, stays short rather than growing for hours.
    const auto camera = sim::SimRegistry::Instance().Cameras()[0];
    for (std::size_t i = 0; i <= sim::SimCamera::kProgramJournalLimit; ++i) ASSERT_TRUE(controller.GetDeviceInfo(&info));
    EXPECT_EQ(camera->Journal().size(), sim::SimCamera::kProgramJournalLimit);
}

TEST_F(BackendChoiceTest, RealBackendOtherwise) {
    unsetenv("ORLO_SIMULATED_CAMERA");
    port::SetBackend(nullptr);
    auto backend = port::GetBackend();
    EXPECT_STREQ(backend->Name(), "linux");
    std::vector<CaptureDeviceInfo> list;
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), E_FAIL);
    EXPECT_TRUE(list.empty());
}

}  // namespace
