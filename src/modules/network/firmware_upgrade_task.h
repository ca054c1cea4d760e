#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

#include "uvc_camera_def.h"

Q_DECLARE_METATYPE(FirmwareUpgradeStatus)

namespace uvc {
class UVCCameraExtendController;
}

class QNetworkReply;
class QTimer;

namespace Webcam {

class CameraZenta;
struct UpgradeInfo;

// Carries one camera through a firmware update: check, download, MD5 check, flash. Created
// by the camera without a parent; it ends its own life: when its camera goes while it is
// idle, or when an upgrade ends.
class FirmwareUpgradeTask : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(long upgradeProgress READ upgradeProgress NOTIFY upgradeProgressChanged)
    Q_PROPERTY(QString errorInfo READ errorInfo NOTIFY errorInfoChanged)
    Q_PROPERTY(QString updateVersion READ updateVersion NOTIFY updateVersionChanged)
    Q_PROPERTY(bool importantUpdate READ importantUpdate NOTIFY importantUpdateChanged)
    Q_PROPERTY(QStringList updateNotes READ updateNotes NOTIFY updateNotesChanged)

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

    static constexpr int kProgressIntervalMs = 3000;
    static constexpr long kMaxUpgradeProgress = 99;

    FirmwareUpgradeTask();
    ~FirmwareUpgradeTask() override;

    State state() const { return state_; }
    double downloadProgress() const { return downloadProgress_; }
    long upgradeProgress() const { return upgradeProgress_; }
    QString errorInfo() const { return errorInfo_; }
    QString updateVersion() const { return updateVersion_; }
    bool importantUpdate() const { return importantUpdate_; }
    QStringList updateNotes() const { return updateNotes_; }

    // Takes the camera's extension controller, version, uuid and serial number and follows
    // the camera's destruction. Null does nothing.
    void SetCamera(CameraZenta* camera);

    QString CurrentVersion() const { return currentVersion_; }
    QString DeviceSerial() const { return serialNum_; }
    QString Uuid() const { return uuid_; }
    // The camera's model as its USB ids name it ("3a4c:0102"); a stored image is flashed
    // only onto the product it was offered for.
    QString Product() const { return product_; }
    QString DownloadUrl() const { return downloadUrl_; }
    // Where the download streams the image; it replaces the stored image only once it is
    // complete and its MD5 trailer holds.
    QString DownloadFilePath() const;
    // Whether a flash of this task is under way (from Upgrade to the routine's last report).
    bool IsUpgradeRunning() const { return upgradeRunning_; }
    // Tests shorten the creep of the bar while the camera installs the image.
    void SetProgressInterval(int ms);

    // Called by the upgrade-service client on the GUI thread.
    void CheckNewCallBack(const UpgradeInfo& info);
    void DownloadedCallBack(bool ok, QNetworkReply* reply);
    void OnDownloadProgress(double fraction);

public slots:
    void setState(State state);
    void setDownloadProgress(double progress);
    void setUpgradeProgress(long progress);
    void setErrorInfo(const QString& info);
    // Asks whether newer firmware is published for the camera.
    void checkNew();
    // Fetches the offered image; a verified copy of the same version is reused unless
    // del_local_file asks for a fresh one.
    void downloadFirmware(bool del_local_file);
    void downloadFirmware() { downloadFirmware(false); }
    // Stops the camera's monitor, which then starts Upgrade.
    void upgradeFirmware();
    // Whether the stored image is the version offered to this camera's model and passes its MD5 check.
    bool checkFileValid();
    // Flashes the downloaded image onto the camera on a worker thread.
    void Upgrade();

protected slots:
    void ProcessUpgradeCallback(long progress, FirmwareUpgradeStatus status);

signals:
    void stateChanged();
    void downloadProgressChanged();
    void upgradeProgressChanged();
    void errorInfoChanged();
    void updateVersionChanged();
    void importantUpdateChanged();
    void updateNotesChanged();
    void downloadFinished();
    void stopMonitor();
    void upgradeStateChanged(long progress, FirmwareUpgradeStatus status);
    void shouldClose();
    void reconnectDevice();

private:
    void OnCameraDestroyed();
    void OnProgressTimer();
    void OnFirmwareSaved(bool ok);
    void FinishUpgrade(bool success, qint64 uploadMs, const QString& reason);
    qint64 UploadMs() const;
    static void RestartCameraMonitor();
    void ReportFinish(bool success, qint64 uploadMs, const QString& reason) const;
    void SetUpgradeProgressValue(long progress);
    bool IsBusy() const;
    // Downloading, saving or flashing: busy with more than a check.
    bool Working() const;
    // The stored image carries the marker of this task's version and product and passes its
    // MD5 check; a stored image that fails the check is removed with its marker.
    bool VerifiedDownload() const;
    // Why the stored image is not the one offered to this camera; empty when it is.
    QString StoredImageMismatch(const QString& path) const;
    void JoinWorkers();

    std::shared_ptr<uvc::UVCCameraExtendController> extendController_;
    State state_ = None;
    double downloadProgress_ = 0;
    long upgradeProgress_ = 0;
    QString currentVersion_;
    QString updateVersion_;
    QString uuid_;
    QString product_;
    QString downloadUrl_;
    QString errorInfo_;
    QString serialNum_;
    bool cameraGone_ = false;
    bool reconnecting_ = false;
    QTimer* progressTimer_ = nullptr;
    bool importantUpdate_ = false;
    QStringList updateNotes_;
    qint64 upgradeStartMs_ = 0;
    qint64 uploadStartMs_ = 0;
    qint64 uploadEndMs_ = 0;

    bool upgradeRunning_ = false;
    // The flash has ended and the task goes: it takes no further check.
    bool finished_ = false;
    bool saving_ = false;
    // The workers are joined before the task goes, so none of them outlives it.
    std::thread saveThread_;
    std::thread upgradeThread_;
};

}  // namespace Webcam
