#include "modules/network/firmware_upgrade_task.h"

#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "modules/network/upgrade_info.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>

namespace Webcam {

namespace {

const QString kIgnoreTimeFormat = QStringLiteral("yyyyMMdd-hhmmss");

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

const char* StateName(FirmwareUpgradeTask::State state) {
    return QMetaEnum::fromType<FirmwareUpgradeTask::State>().valueToKey(state);
}

// Whether a postponed important update is due again: one day after the user postponed it.
// An unreadable stored time never holds the announcement back.
bool PostponementOver() {
    const QString now = QDateTime::currentDateTime().toString(kIgnoreTimeFormat);
    const QDateTime ignored =
        QDateTime::fromString(AppSettings::Instance()->GetFirmwareIgnoreTime(), kIgnoreTimeFormat);
    const QString limit = ignored.addDays(1).toString(kIgnoreTimeFormat);
    return !(now < limit);
}

QString ProductOf(const QString& devicePath) {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    if (!uvc::GetUsbIds(devicePath.toStdString(), &vendor, &product)) return QString();
    return QStringLiteral("%1:%2").arg(vendor, 4, 16, QLatin1Char('0')).arg(product, 4, 16, QLatin1Char('0'));
}

}  // namespace

FirmwareUpgradeTask::FirmwareUpgradeTask() : progressTimer_(new QTimer(this)) {
    qRegisterMetaType<FirmwareUpgradeStatus>("FirmwareUpgradeStatus");
    progressTimer_->setObjectName(QStringLiteral("progressTimer"));
    progressTimer_->setInterval(kProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &FirmwareUpgradeTask::OnProgressTimer);
    // Reports of the flashing thread are handled on the task's thread, in the order sent.
    connect(this, &FirmwareUpgradeTask::upgradeStateChanged, this, &FirmwareUpgradeTask::ProcessUpgradeCallback,
            Qt::QueuedConnection);
}

FirmwareUpgradeTask::~FirmwareUpgradeTask() {
    JoinWorkers();
    delete progressTimer_;
    extendController_.reset();
}

// Both workers have posted their last report when the task ends itself, so these joins
// return at once; only a task deleted from outside in mid-flash waits for the routine.
void FirmwareUpgradeTask::JoinWorkers() {
    if (saveThread_.joinable()) saveThread_.join();
    if (upgradeThread_.joinable()) upgradeThread_.join();
}

void FirmwareUpgradeTask::SetCamera(CameraZenta* camera) {
    if (!camera) return;
    extendController_ = camera->GetExtendController();
    currentVersion_ = camera->version();
    uuid_ = camera->GetUuid();
    serialNum_ = camera->serialNum();
    product_ = ProductOf(camera->devicePath());
    connect(camera, &QObject::destroyed, this, &FirmwareUpgradeTask::OnCameraDestroyed, Qt::UniqueConnection);
}

QString FirmwareUpgradeTask::DownloadFilePath() const {
    // One file per camera, so two cameras downloading at once never share one.
    const QByteArray tag = QCryptographicHash::hash(uuid_.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    return Helper::GetAppLocalDataDir() + QStringLiteral("/ZentavixWebCamFW.") + QString::fromLatin1(tag) +
           QStringLiteral(".part");
}

void FirmwareUpgradeTask::SetProgressInterval(int ms) { progressTimer_->setInterval(ms); }

// ---- properties ----

void FirmwareUpgradeTask::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    LOG(INFO) << "firmware upgrade state: " << StateName(state);
    emit stateChanged();
}

void FirmwareUpgradeTask::setDownloadProgress(double progress) {
    if (downloadProgress_ == progress) return;
    downloadProgress_ = progress;
    emit downloadProgressChanged();
}

void FirmwareUpgradeTask::setUpgradeProgress(long progress) { SetUpgradeProgressValue(progress); }

void FirmwareUpgradeTask::SetUpgradeProgressValue(long progress) {
    if (upgradeProgress_ == progress) return;
    upgradeProgress_ = progress;
    emit upgradeProgressChanged();
}

void FirmwareUpgradeTask::setErrorInfo(const QString& info) {
    if (errorInfo_ == info) return;
    errorInfo_ = info;
    emit errorInfoChanged();
}

// ---- check ----

void FirmwareUpgradeTask::checkNew() {
    if (!extendController_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // A check during a download or a flash, or after the task's last flash, would put its
    // answer over what the task is doing.
    if (Working() || finished_) {
        LOG(INFO) << "firmware check skipped, the update is " << (finished_ ? "over" : "under way");
        return;
    }
    updateVersion_.clear();
    downloadUrl_.clear();
    setState(Checking);
    Services().online->CheckNewFirmware(this);
}

void FirmwareUpgradeTask::CheckNewCallBack(const UpgradeInfo& info) {
    // An answer that comes once a download or a flash has started, or after the last flash,
    // is late: what the task does now stands.
    if (Working() || finished_) return;
    if (cameraGone_) {
        deleteLater();
        return;
    }
    if (!info.ok) {
        LOG(VERBOSE) << "failed to check new";
        setState(CheckFailed);
        return;
    }
    bool newer = false;
    if (!Helper::CompareVersion(info.version, currentVersion_, newer)) {
        LOG(VERBOSE) << "failed to check version : " << info.version;
        setState(CheckFailed);
        return;
    }
    if (!newer) {
        setState(NoNew);
        downloadUrl_ = info.downloadUrl;
        return;
    }
    updateVersion_ = info.version;
    if (!info.important && VerifiedDownload()) {
        setState(Downloaded);
    } else {
        setState(FoundNew);
        emit updateVersionChanged();
        importantUpdate_ = info.important;
        updateNotes_ = NoteLines(info.notes);
        if (importantUpdate_ && PostponementOver()) {
            LOG(INFO) << "It is an important firmware update!";
            emit importantUpdateChanged();
            emit updateNotesChanged();
        }
    }
    downloadUrl_ = info.downloadUrl;
}

// ---- download ----

void FirmwareUpgradeTask::downloadFirmware(bool del_local_file) {
    if (!extendController_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (downloadUrl_.isEmpty()) {
        LOG(VERBOSE) << "download url is empty, something wrong~";
        return;
    }
    if (state_ == Downloading || saving_) return;
    // The image may be the one being flashed.
    if (upgradeRunning_) {
        LOG(WARNING) << "firmware upgrade is running, download refused";
        return;
    }
    // A fresh copy is fetched when asked for; the stored one stays until the new one has
    // passed its check and replaces it.
    if (!del_local_file && VerifiedDownload()) {
        setState(Downloaded);
        return;
    }
    setState(Downloading);
    downloadProgress_ = 0;
    Services().online->DownloadFirmware(this);
    Services().reports->ReportStartDownloadingFirmwareEvent(updateVersion_.toStdString());
}

void FirmwareUpgradeTask::OnDownloadProgress(double fraction) {
    if (fraction <= downloadProgress_) return;
    downloadProgress_ = fraction;
    emit downloadProgressChanged();
}

void FirmwareUpgradeTask::DownloadedCallBack(bool ok, QNetworkReply* reply) {
    if (!reply) LOG(VERBOSE) << "reply is null, something wrong";
    if (!ok || !reply) {
        QFile::remove(DownloadFilePath());
        setState(DownloadFailed);
        if (cameraGone_) deleteLater();
        return;
    }
    // The body is already in the download file: the worker checks it and only then lets
    // it replace the stored image.
    if (saveThread_.joinable()) saveThread_.join();
    saving_ = true;
    saveThread_ = std::thread([this, version = updateVersion_, product = product_, file = DownloadFilePath()] {
        bool saved = false;
        if (!Helper::CheckMd5(file)) {
            LOG(ERROR) << "downloaded firmware failed its md5 check : " << file.toLocal8Bit();
        } else {
            saved = AppSettings::Instance()->InstallDownloadedFirmware(version, file, product);
        }
        if (!saved) QFile::remove(file);
        QMetaObject::invokeMethod(this, [this, saved] { OnFirmwareSaved(saved); }, Qt::QueuedConnection);
    });
}

void FirmwareUpgradeTask::OnFirmwareSaved(bool ok) {
    saving_ = false;
    if (saveThread_.joinable()) saveThread_.join();
    if (ok) {
        setState(Downloaded);
        emit downloadFinished();
    } else {
        setState(DownloadFailed);
    }
    if (cameraGone_) deleteLater();
}

bool FirmwareUpgradeTask::VerifiedDownload() const {
    AppSettings* settings = AppSettings::Instance();
    // Another version or camera model's image (or one whose marker names none) is left for
    // a fresh download.
    if (!StoredImageMismatch(settings->GetFirmwareFilePath()).isEmpty()) return false;
    if (Helper::CheckMd5(settings->GetFirmwareFilePath())) return true;
    // A marker over a broken image (an interrupted or tampered copy) must not make it flashable.
    LOG(ERROR) << "stored firmware " << updateVersion_ << " failed its md5 check, removed";
    settings->RemoveDownloadedFirmware();
    return false;
}

bool FirmwareUpgradeTask::checkFileValid() { return VerifiedDownload(); }

QString FirmwareUpgradeTask::StoredImageMismatch(const QString& path) const {
    QString stored;
    QString storedProduct;
    const bool marked = AppSettings::Instance()->GetDownloadedFirmwareVersion(&stored, &storedProduct);
    if (!marked || updateVersion_.isEmpty() || stored != updateVersion_)
        return QStringLiteral("firmware file : ") + path + QStringLiteral(" holds version ") +
               (stored.isEmpty() ? QStringLiteral("(unknown)") : stored) + QStringLiteral(", not the offered ") +
               (updateVersion_.isEmpty() ? QStringLiteral("(none)") : updateVersion_);
    if (product_.isEmpty() || storedProduct != product_)
        return QStringLiteral("firmware file : ") + path + QStringLiteral(" was offered for product ") +
               (storedProduct.isEmpty() ? QStringLiteral("(unknown)") : storedProduct) +
               QStringLiteral(", not this camera's ") +
               (product_.isEmpty() ? QStringLiteral("(unknown)") : product_);
    return QString();
}

// ---- upgrade ----

void FirmwareUpgradeTask::upgradeFirmware() {
    if (upgradeRunning_) {
        LOG(WARNING) << "firmware upgrade is already running, refused";
        return;
    }
    uploadStartMs_ = uploadEndMs_ = 0;
    Services().reports->ReportStartUpdateEvent();
    upgradeStartMs_ = NowMs();
    emit stopMonitor();
}

void FirmwareUpgradeTask::Upgrade() {
    if (upgradeRunning_) {
        LOG(WARNING) << "firmware upgrade is already running, refused";
        return;
    }
    AppSettings* settings = AppSettings::Instance();
    const QString path = settings->GetFirmwareFilePath();
    if (!QFileInfo::exists(path)) {
        const QString reason = QStringLiteral("firmware file : ") + path + QStringLiteral(" not exists");
        LOG(VERBOSE) << "firmware file : " << path.toLocal8Bit() << " not exists";
        setState(UpgradeFailed);
        ReportFinish(false, 0, reason);
        RestartCameraMonitor();
        return;
    }
    // Cameras share one stored image: it must be the version offered to this camera's model.
    const QString mismatch = StoredImageMismatch(path);
    if (!mismatch.isEmpty()) {
        LOG(ERROR) << mismatch;
        setState(UpgradeFailed);
        ReportFinish(false, 0, mismatch);
        RestartCameraMonitor();
        return;
    }
    // The file that is flashed is checked right before, whatever was checked earlier.
    if (!Helper::CheckMd5(path)) {
        const QString reason = QStringLiteral("firmware file : ") + path + QStringLiteral(" failed its md5 check");
        LOG(ERROR) << reason;
        settings->RemoveDownloadedFirmware();
        setState(UpgradeFailed);
        ReportFinish(false, 0, reason);
        RestartCameraMonitor();
        return;
    }
    if (!extendController_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        setState(UpgradeFailed);
        ReportFinish(false, 0, QStringLiteral("no camera"));
        return;
    }
    setState(Prepare);
    // Until the camera comes back with another version, the camera list treats it as being flashed.
    CameraZenta::AddUpgradeVersion(uuid_, currentVersion_);
    upgradeRunning_ = true;
    if (upgradeThread_.joinable()) upgradeThread_.join();
    upgradeThread_ = std::thread([this, controller = extendController_, image = path.toLocal8Bit().toStdString()] {
        controller->FirmwareUpgrade(image, [this](std::int32_t progress, FirmwareUpgradeStatus status) {
            emit upgradeStateChanged(progress, status);
        });
    });
}

void FirmwareUpgradeTask::ProcessUpgradeCallback(long progress, FirmwareUpgradeStatus status) {
    LOG(INFO) << "UpgradeFirmwareCallBack: progress: " << progress << ", status: " << static_cast<int>(status);
    if (status == FirmwareUpgradeStatus::Uploading && progress / 2 != upgradeProgress_)
        SetUpgradeProgressValue(progress / 2);
    if (upgradeProgress_ >= kMaxUpgradeProgress) progressTimer_->stop();

    const bool ignoredWhileReconnecting = reconnecting_ && CameraZenta::IsReconnectingCamera(uuid_);
    switch (status) {
    case FirmwareUpgradeStatus::OpenFileFailed:
        FinishUpgrade(false, 0, QStringLiteral("open file failed!"));
        break;
    case FirmwareUpgradeStatus::UpgradeFailed:
        FinishUpgrade(false, UploadMs(), QStringLiteral("update failed!"));
        break;
    case FirmwareUpgradeStatus::Prepare:
        setState(Prepare);
        break;
    case FirmwareUpgradeStatus::Uploading:
        if (ignoredWhileReconnecting) return;
        if (progress == 0) uploadStartMs_ = uploadEndMs_ = NowMs();
        if (state_ != Uploading) {
            setState(Uploading);
        } else {
            emit stateChanged();
        }
        break;
    case FirmwareUpgradeStatus::Upgrading:
        setState(Upgrading);
        if (!progressTimer_->isActive()) progressTimer_->start();
        uploadEndMs_ = NowMs();
        break;
    case FirmwareUpgradeStatus::Reconnecting:
        if (ignoredWhileReconnecting) return;
        if (state_ != Upgrading) {
            setState(Upgrading);
        } else {
            emit stateChanged();
        }
        break;
    case FirmwareUpgradeStatus::UpgradeSuccess:
        FinishUpgrade(true, UploadMs(), QString());
        break;
    case FirmwareUpgradeStatus::NeedReconnect:
        reconnecting_ = true;
        CameraZenta::AddReconnectingCamera(uuid_);
        emit reconnectDevice();
        break;
    case FirmwareUpgradeStatus::InstallDriver:
        // Started, not waited for: the routine goes on trying to open the camera meanwhile.
        Services().online->RunDriverInstaller();
        break;
    }
}

// The routine's last report: the task has done its work and goes.
void FirmwareUpgradeTask::FinishUpgrade(bool success, qint64 uploadMs, const QString& reason) {
    progressTimer_->stop();
    upgradeRunning_ = false;
    finished_ = true;
    setState(success ? UpgradeSuccess : UpgradeFailed);
    ReportFinish(success, uploadMs, reason);
    if (success) {
        AppSettings::Instance()->RemoveDownloadedFirmware();
    } else {
        // The camera still runs its old firmware: the camera list must take it back and
        // restart its monitor, which the upgrade stopped.
        CameraZenta::ForgetUpgrade(uuid_);
        RestartCameraMonitor();
    }
    deleteLater();
}

// The flash stopped the camera's monitor; the camera list's next refresh binds the camera
// again and starts a new one.
void FirmwareUpgradeTask::RestartCameraMonitor() {
    Services().cameras->Refresh();
}

qint64 FirmwareUpgradeTask::UploadMs() const { return std::max<qint64>(0, uploadEndMs_ - uploadStartMs_); }

void FirmwareUpgradeTask::ReportFinish(bool success, qint64 uploadMs, const QString& reason) const {
    Services().reports->ReportFinishUpdateEvent(success, uploadMs, NowMs() - upgradeStartMs_,
                                                currentVersion_.toStdString(), reason.toStdString());
}

void FirmwareUpgradeTask::OnProgressTimer() {
    SetUpgradeProgressValue(std::min(upgradeProgress_ + 1, kMaxUpgradeProgress));
    if (upgradeProgress_ >= kMaxUpgradeProgress) progressTimer_->stop();
}

// ---- lifetime ----

void FirmwareUpgradeTask::OnCameraDestroyed() {
    cameraGone_ = true;
    if (!IsBusy()) deleteLater();
}

// In these states the task finishes its work after the camera has gone and then ends itself.
bool FirmwareUpgradeTask::IsBusy() const { return state_ == Checking || Working(); }

bool FirmwareUpgradeTask::Working() const {
    return state_ == Downloading || state_ == Prepare || state_ == Uploading || state_ == Upgrading || saving_ ||
           upgradeRunning_;
}

}  // namespace Webcam
