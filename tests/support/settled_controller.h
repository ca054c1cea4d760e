#pragma once

#include "controller/camera_controller.h"
#include "wait_until.h"

namespace orlo_test {

// The camera controller refreshes its camera list when it is created and, when that
// refresh is published, replaces a current camera that the list lacks. Tests that choose
// cameras themselves create it first, in an empty simulated world, and let that first
// refresh finish.
inline Webcam::CameraController* SettledController() {
    Webcam::CameraController* controller = Webcam::CameraController::Instance();
    WaitUntil([controller] { return !controller->IsRefreshing(); }, 10000);
    return controller;
}

}  // namespace orlo_test
