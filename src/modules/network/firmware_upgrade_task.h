#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

#include "uvc_camera_def.h"

Q_DECLARE_METATYPE(FirmwareUpgradeStatus)

namespace uvc {
class UVCCameraExtendController;
}

namespace Webcam {

class CameraZenta;

// Carries one camera through a firmware update. Created by the camera without a parent;
// it ends its own life: when its camera goes while it is idle, or when an upgrade ends.
class FirmwareUpgradeTask : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum State {
        None = 0,
        Checking = 1,
        NoNew = 2,
        FoundNew = 3,
        CheckFailed = 4,
        Downloading = 5,
        DownloadFailed = 6,
        Downloaded = 7,
        Prepare = 8,
        Uploading = 9,
        Upgrading = 10,
        UpgradeSuccess = 11,
        UpgradeFailed = 12,
    };
    Q_ENUM(State)

    FirmwareUpgradeTask();
    ~FirmwareUpgradeTask() override;

    State state() const { return state_; }

    // Takes the camera's extension controller, version, uuid and serial number and follows
    // the camera's destruction. Null does nothing.
    void SetCamera(CameraZenta* camera);

    QString CurrentVersion() const { return currentVersion_; }
    QString DeviceSerial() const { return serialNum_; }
    QString Uuid() const { return uuid_; }

public slots:
    void setState(State state);
    // Asks whether newer firmware is published for the camera.
    void checkNew();
    // Flashes the downloaded firmware onto the camera on a worker thread.
    void Upgrade();

protected slots:
    void ProcessUpgradeCallback(long progress, FirmwareUpgradeStatus status);

signals:
    void stateChanged();
    void importantUpdateChanged();
    void updateNotesChanged();
    void downloadFinished();
    void stopMonitor();
    void upgradeStateChanged(long progress, FirmwareUpgradeStatus status);
    void reconnectDevice();

private:
    void OnCameraDestroyed();
    bool IsBusy() const;

    std::shared_ptr<uvc::UVCCameraExtendController> extendController_;
    State state_ = None;
    QString currentVersion_;
    QString uuid_;
    QString serialNum_;
    bool cameraGone_ = false;
    bool reconnecting_ = false;
};

}  // namespace Webcam
