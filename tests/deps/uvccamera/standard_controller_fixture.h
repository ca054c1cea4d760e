#pragma once

// One simulated camera and a standard-controls controller on it.

#include <memory>

#include "sim_camera_fixture.h"

namespace orlo_test {

class StandardControllerTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        controller_ = std::make_unique<uvc::UVCCameraController>(EntryFor(*camera_));
    }

    std::shared_ptr<sim::SimCamera> camera_;
    std::unique_ptr<uvc::UVCCameraController> controller_;
};

}  // namespace orlo_test
