#include "modules/network/firmware_upgrade_task.h"

#include "camera/camera_zenta.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QFileInfo>

#include <thread>

namespace Webcam {

FirmwareUpgradeTask::FirmwareUpgradeTask() {
    qRegisterMetaType<FirmwareUpgradeStatus>("FirmwareUpgradeStatus");
    // Reports of the flashing thread are handled on the task's thread, in the order sent.
    connect(this, &FirmwareUpgradeTask::upgradeStateChanged, this, &FirmwareUpgradeTask::ProcessUpgradeCallback,
            Qt::QueuedConnection);
}

FirmwareUpgradeTask::~FirmwareUpgradeTask() = default;

void FirmwareUpgradeTask::SetCamera(CameraZenta* camera) {
    if (!camera) return;
    extendController_ = camera->GetExtendController();
    currentVersion_ = camera->version();
    uuid_ = camera->GetUuid();
    serialNum_ = camera->serialNum();
    connect(camera, &QObject::destroyed, this, &FirmwareUpgradeTask::OnCameraDestroyed, Qt::UniqueConnection);
}

void FirmwareUpgradeTask::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void FirmwareUpgradeTask::checkNew() {
    if (!extendController_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    setState(Checking);
    // No upgrade-service client is wired in yet, so every check ends as a failed request.
    LOG(VERBOSE) << "failed to check new";
    setState(CheckFailed);
}

void FirmwareUpgradeTask::Upgrade() {
    const QString path = AppSettings::Instance()->GetFirmwareFilePath();
    if (!QFileInfo::exists(path)) {
        LOG(VERBOSE) << "firmware file : " << path.toLocal8Bit() << " not exists";
        setState(UpgradeFailed);
        return;
    }
    if (!extendController_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    setState(Prepare);
    // Until the camera comes back with another version, the camera list treats it as being flashed.
    CameraZenta::AddUpgradeVersion(uuid_, currentVersion_);
    std::thread([this, controller = extendController_, image = path.toLocal8Bit().toStdString()] {
        controller->FirmwareUpgrade(image, [this](std::int32_t progress, FirmwareUpgradeStatus status) {
            emit upgradeStateChanged(progress, status);
        });
    }).detach();
}

void FirmwareUpgradeTask::ProcessUpgradeCallback(long progress, FirmwareUpgradeStatus status) {
    LOG(INFO) << "UpgradeFirmwareCallBack: progress: " << progress << ", status: " << static_cast<int>(status);
    const bool ignoredWhileReconnecting = reconnecting_ && CameraZenta::IsReconnectingCamera(uuid_);
    switch (status) {
        case FirmwareUpgradeStatus::OpenFileFailed:
        case FirmwareUpgradeStatus::UpgradeFailed:
            setState(UpgradeFailed);
            deleteLater();
            break;
        case FirmwareUpgradeStatus::Prepare:
            setState(Prepare);
            break;
        case FirmwareUpgradeStatus::Uploading:
            if (ignoredWhileReconnecting) return;
            state_ = Uploading;
            emit stateChanged();
            break;
        case FirmwareUpgradeStatus::Upgrading:
            setState(Upgrading);
            break;
        case FirmwareUpgradeStatus::Reconnecting:
            if (ignoredWhileReconnecting) return;
            state_ = Upgrading;
            emit stateChanged();
            break;
        case FirmwareUpgradeStatus::UpgradeSuccess:
            setState(UpgradeSuccess);
            AppSettings::Instance()->RemoveDownloadedFirmware();
            deleteLater();
            break;
        case FirmwareUpgradeStatus::NeedReconnect:
            reconnecting_ = true;
            CameraZenta::AddReconnectingCamera(uuid_);
            emit reconnectDevice();
            break;
        case FirmwareUpgradeStatus::InstallDriver:
            LOG(ERROR) << "RunDriverInstaller: not implemented";
            break;
    }
}

void FirmwareUpgradeTask::OnCameraDestroyed() {
    cameraGone_ = true;
    if (!IsBusy()) deleteLater();
}

// In these states the task finishes its work after the camera has gone and then ends itself.
bool FirmwareUpgradeTask::IsBusy() const {
    return state_ == Checking || state_ == Downloading || state_ == Prepare || state_ == Uploading ||
           state_ == Upgrading;
}

}  // namespace Webcam
