#include "controller/camera_controller.h"

#include "camera/camera_zenta.h"
#include "modules/develop/develop_model.h"
#include "modules/spline/spline_manager.h"
#include "utilities/helper/json_helper.h"
#include "utilities/log/logger.h"

#include <mutex>

namespace Webcam {

CameraController* CameraController::Instance() {
    static std::mutex mutex;
    static CameraController* controller = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (!controller) controller = new CameraController();
    return controller;
}

CameraController::CameraController() { Develop::Instance(); }

CameraZenta* CameraController::camera() const { return camera_.get(); }

Develop* CameraController::develop() const { return Develop::Instance(); }

void CameraController::setCurUIMode(UIMode mode) {
    curUIMode_ = mode;
    emit curUIModeChanged();
}

void CameraController::setCamera(std::shared_ptr<CameraZenta> camera) {
    if (camera_ == camera) return;
    camera_ = std::move(camera);
    if (camera_)
        LOG(INFO) << "switch to camera: " << camera_->GetUuid();
    else
        LOG(INFO) << "switch to camera: nullptr";
    // The new camera gets its own curve before the panels bind to it.
    if (camera_) SplineManager::Instance()->InitSpline();
    emit cameraChanged();
    if (!camera_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    JsonHelper::Instance()->SetPtzPositionManager(camera_->ptzPosition());
    camera_->RefreshUI();
}

}  // namespace Webcam
