/*
 * Holds the developer switches, flashes a hand-picked firmware file and runs the USB driver
 * installer with raised rights. startUpgrade checks its input and gives the camera's extend
 * controller to a worker thread. Reports come back through UpgradeFirmwareCallBack, which queues
 * them to the thread of the Develop object, where ApplyUpgradeReport turns them into properties
 * and signals. The worker itself writes no upgrade state; even the running flag is cleared by a
 * queued call. The installer command is process-wide and guarded by a mutex of its own.
 */
#include "modules/develop/develop_model.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

namespace Webcam {

namespace {
std::atomic<Develop*> g_develop{nullptr};
std::mutex g_develop_mutex;

// Draw-box types of the camera: none, drawn into the video, listed to the program.
constexpr int kDrawNone = 0;
constexpr int kDrawInCamera = 1;
constexpr int kDrawInClient = 2;
}  // namespace

Develop* Develop::Instance() {
    // Once the object exists, callers get it without taking the lock. The pointer is tested again
    // under the mutex because two threads may both have found it null here; the second must not
    // create another object.
    if (Develop* develop = g_develop.load()) return develop;
    std::lock_guard<std::mutex> lock(g_develop_mutex);
    if (!g_develop.load()) g_develop.store(new Develop());
    return g_develop.load();
}

Develop::Develop() { qRegisterMetaType<FirmwareUpgradeStatus>("FirmwareUpgradeStatus"); }

// ---- switches ----

void Develop::setShowFPS(bool show) {
    if (show == showFPS_) return;
    showFPS_ = show;
    emit showFPSChanged();
}

void Develop::setShowUI(bool show) {
    if (show == showUI_) return;
    showUI_ = show;
    emit showUIChanged();
}

bool Develop::useTestServer() const { return AppSettings::Instance()->useTestServer(); }

void Develop::setUseTestServer(bool use) {
    AppSettings::Instance()->setUseTestServer(use);
    if (use == useTestServer_) return;
    useTestServer_ = use;
    emit useTestServerChanged();
}

bool Develop::printParamsFromCamera() const { return AppSettings::Instance()->printParams(); }

void Develop::setPrintParamsFromCamera(bool print) {
    AppSettings::Instance()->setPrintParams(print);
    if (print == printParamsFromCamera_) return;
    printParamsFromCamera_ = print;
    emit printParamsFromCameraChanged();
}

void Develop::setUpgradeProgress(long progress) {
    if (progress == upgradeProgress_) return;
    upgradeProgress_ = progress;
    emit upgradeProgressChanged();
}

void Develop::setUpgradeState(UpgradeState state) {
    if (state == upgradeState_) return;
    upgradeState_ = state;
    emit upgradeStateChanged();
}

CameraZenta* Develop::CurrentCamera() {
    CameraController* controller = CameraController::Instance();
    if (!controller || !controller->camera()) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return nullptr;
    }
    return controller->camera();
}

std::shared_ptr<uvc::UVCCameraExtendController> Develop::CurrentExtendController() {
    CameraZenta* camera = CurrentCamera();
    if (!camera) return nullptr;
    auto extend = camera->GetExtendController();
    if (!extend) LOG(VERBOSE) << "NULLPTR!!!";
    return extend;
}

// Sends the type on each call, even for an unchanged value. It writes the same camera setting as
// setShowTrackingRectInApp, so the last successful call decides: 1 from here followed by 2 from
// there leaves 2.
void Develop::setShowTrackingRect(bool show) {
    showTrackingRect_ = show;
    const auto extend = CurrentExtendController();
    if (!extend) return;
    if (extend->SetDrawBoxType(show ? kDrawInCamera : kDrawNone))
        LOG(VERBOSE) << "set draw box type DrawInCamera, enable draw box: " << (show ? 1 : 0);
    else
        LOG(VERBOSE) << "failed to set draw box type!";
}

void Develop::setShowTrackingRectInApp(bool show) {
    if (show == showTrackingRectInApp_) return;
    // Without a camera or controller the switch keeps its old value and no signal is sent, so the
    // same request is not stopped by the equality test when it is made again later.
    CameraZenta* camera = CurrentCamera();
    const auto extend = CurrentExtendController();
    if (!camera || !extend) return;
    if (extend->SetDrawBoxType(show ? kDrawInClient : kDrawNone))
        LOG(VERBOSE) << "set draw box type DrawInClient, enable draw box: " << (show ? 1 : 0);
    else
        LOG(VERBOSE) << "failed to set draw box type!";
    // The program's own polling follows the switch whatever the camera answered.
    camera->setDrawRectsEnabled(show);
    showTrackingRectInApp_ = show;
    emit showTrackingRectInAppChanged();
}

void Develop::enterStorageMode() {
    const auto extend = CurrentExtendController();
    if (!extend) return;
    std::printf("%s\n", extend->SwitchStorageMode() ? "successed" : "failed");
    // Standard output is block-buffered when it is a pipe or a file; the flush lets a reader see
    // the result at once.
    std::fflush(stdout);
}

// ---- hand-picked flash ----

QString Develop::LocalUpgradePath(const QString& text) {
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(text).toLocalFile();
    return text;
}

void Develop::startUpgrade(QString path) {
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    if (upgradeRunning_ || camera->IsUpgrading()) {
        LOG(INFO) << "camera is on upgrading! return";
        return;
    }
    // Going through PrepareState first makes a repeated failure visible: from UpgradeFailed the
    // state moves to PrepareState and back, which gives two signals. Without this step the setter
    // would see an equal state and stay silent.
    setUpgradeState(PrepareState);
    setUpgradeProgress(0);
    path = LocalUpgradePath(path);
    // A folder, a missing file and an empty path all give false here and end in UpgradeFailed
    // before any thread is started.
    const bool exists = QFileInfo(path).isFile();
    const auto extend = camera->GetExtendController();
    if (!exists || !extend) {
        if (!extend) LOG(VERBOSE) << "NULLPTR!!!";
        LOG(VERBOSE) << "error occurred! file exists: " << (exists ? 1 : 0);
        setUpgradeState(UpgradeFailed);
        return;
    }
    // Stored before the worker starts, because ApplyUpgradeReport uses this uuid to find the
    // camera in the reconnecting list and to forget the upgrade after a failure.
    upgradeUuid_ = camera->GetUuid();
    CameraZenta::AddUpgradeVersion(upgradeUuid_, camera->version());
    StartUpgradeThread(extend, path.toLocal8Bit().toStdString());
}

void Develop::StartUpgradeThread(std::shared_ptr<uvc::UVCCameraExtendController> controller,
                                 const std::string& path) {
    upgradeRunning_ = true;
    // The previous flash has made its last report; its thread is ending or has ended.
    if (upgradeThread_.joinable()) upgradeThread_.join();
    // std::thread stores its own copy of path, so the reference UpgradeThread receives stays valid
    // after this method returns. Assigning to a thread that is still joinable would terminate the
    // program, hence the join before it.
    upgradeThread_ = std::thread(&Develop::UpgradeThread, this, std::move(controller), path);
}

void Develop::UpgradeThread(std::shared_ptr<uvc::UVCCameraExtendController> controller, const std::string& path) {
    controller->FirmwareUpgrade(path, [this](std::int32_t progress, FirmwareUpgradeStatus status) {
        UpgradeFirmwareCallBack(progress, status);
    });
    // The worker drops its share of the controller before queuing the flag's clearing, so it no
    // longer holds the old one when a new flash is accepted.
    controller.reset();
    // Queued behind the last report, so a new flash is accepted only after it has been shown.
    QMetaObject::invokeMethod(this, [this] { upgradeRunning_ = false; }, Qt::QueuedConnection);
}

void Develop::UpgradeFirmwareCallBack(long progress, FirmwareUpgradeStatus status) {
    LOG(INFO) << "UpgradeFirmwareCallBack: progress: " << progress << ", status: " << static_cast<int>(status);
    // The installer stays on this thread: the routine's next attempts to open the camera
    // wait for the driver.
    if (status == FirmwareUpgradeStatus::InstallDriver) RunDriverInstaller();
    // Both values are captured by copy, as the callback has returned by the time the call runs.
    // Queued calls to one object run in posting order, so reports are applied in the order they
    // came. An InstallDriver report is queued only after RunDriverInstaller has returned.
    QMetaObject::invokeMethod(this, [this, progress, status] { ApplyUpgradeReport(progress, status); },
                              Qt::QueuedConnection);
}

void Develop::ApplyUpgradeReport(long progress, FirmwareUpgradeStatus status) {
    setUpgradeProgress(progress);
    // Worked out before the switch, so the NeedReconnect report that sets the flag is not affected
    // itself. Later Uploading and Reconnecting reports then leave the state alone, though their
    // progress has already been applied above.
    const bool ignoredWhileReconnecting = reconnecting_ && CameraZenta::IsReconnectingCamera(upgradeUuid_);
    switch (status) {
    case FirmwareUpgradeStatus::OpenFileFailed:
    case FirmwareUpgradeStatus::UpgradeFailed:
        setUpgradeState(UpgradeFailed);
        // The camera keeps its old firmware: the camera list takes it back.
        CameraZenta::ForgetUpgrade(upgradeUuid_);
        if (CameraController* controller = CameraController::Instance()) controller->onDeviceChanged();
        break;
    case FirmwareUpgradeStatus::Prepare:
        setUpgradeState(PrepareState);
        break;
    case FirmwareUpgradeStatus::Uploading:
        if (ignoredWhileReconnecting) break;
        // The setter is silent when the state is unchanged, so a repeat is signalled by hand. Each
        // Uploading report that gets this far thus gives exactly one signal: the first from the
        // setter, the following ones from here.
        if (upgradeState_ == Uploading) emit upgradeStateChanged();
        setUpgradeState(Uploading);
        break;
    case FirmwareUpgradeStatus::Upgrading:
        setUpgradeState(Upgrading);
        break;
    case FirmwareUpgradeStatus::Reconnecting:
        if (ignoredWhileReconnecting) break;
        // Reconnecting has no state of its own and is shown as Upgrading, with the same single
        // signal per report as for Uploading.
        if (upgradeState_ == Upgrading) emit upgradeStateChanged();
        setUpgradeState(Upgrading);
        break;
    case FirmwareUpgradeStatus::UpgradeSuccess:
        setUpgradeState(UpgradeSuccess);
        break;
    case FirmwareUpgradeStatus::NeedReconnect:
        reconnecting_ = true;
        // The camera is listed before the signal goes out, so directly connected slots already
        // find it there.
        CameraZenta::AddReconnectingCamera(upgradeUuid_);
        emit reconnectDevice();
        break;
    case FirmwareUpgradeStatus::InstallDriver:
        break;
    }
}

// ---- driver installer ----

namespace {

std::mutex g_installer_mutex;
DriverInstallerCommand& InstallerCommand() {
    static DriverInstallerCommand command;
    return command;
}

bool OwnedByRootAlone(const QString& path, bool want_folder) {
    struct stat info {};
    // lstat looks at the entry itself: a symbolic link is neither a regular file nor a folder here
    // and is refused, as is a path that cannot be examined. A root-owned entry with mode 0755
    // passes; 0775 fails on the group's write bit.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    const bool kind = want_folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    return kind && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// Only a file that no ordinary user can have changed, in folders no ordinary user can
// change, is run as root: otherwise the file could be swapped between check and run.
bool SafeToElevate(const QString& canonical_path) {
    if (!canonical_path.startsWith(QLatin1Char('/')) || !OwnedByRootAlone(canonical_path, false)) return false;
    // For "/opt/app/tool" this checks "/opt/app", "/opt" and "/" in turn. The root folder is
    // checked before the comparison that ends the loop, so it has to pass too.
    for (QString folder = QFileInfo(canonical_path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        if (!OwnedByRootAlone(folder, true)) return false;
        if (folder == QLatin1String("/")) return true;
    }
}

namespace {

}  // namespace

void SetDriverInstallerCommand(const DriverInstallerCommand& command) {
    std::lock_guard<std::mutex> lock(g_installer_mutex);
    InstallerCommand() = command;
}

DriverInstallerCommand GetDriverInstallerCommand() {
    std::lock_guard<std::mutex> lock(g_installer_mutex);
    // Returns a copy made under the lock, so the caller can go on using it while another thread
    // sets a new command.
    return InstallerCommand();
}

QString DriverInstallerPath() {
    const DriverInstallerCommand command = GetDriverInstallerCommand();
    // A folder of its own beside the program: the installer writes its driver folder there.
    const QString folder = command.folder.isEmpty()
                               ? QCoreApplication::applicationDirPath() + QStringLiteral("/Dravenset")
                               : command.folder;
    return folder + QStringLiteral("/ZentavixOrloDriver");
}

void RunDriverInstaller() {
    const DriverInstallerCommand command = GetDriverInstallerCommand();
    const QString installer = DriverInstallerPath();
    // The resolved file is both the one checked and the one run.
    const QString target = QFileInfo(installer).canonicalFilePath();
    // canonicalFilePath gives an empty string when the file does not exist or a link leads
    // nowhere.
    if (target.isEmpty()) {
        LOG(ERROR) << "driver installer not found: " << installer;
        return;
    }
    if (!SafeToElevate(target)) {
        LOG(ERROR) << "driver installer not run: " << target
                   << " and every folder above it must be owned by root and writable by root only";
        return;
    }
    const QString folder = QFileInfo(installer).absolutePath();
    LOG(INFO) << "start driver installer: " << command.elevator << " " << target;

    // Waiting on the GUI thread would freeze the window, so there the process lives on the heap
    // and reports through signals. Other threads, and a program without an application object,
    // take the blocking path below.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        auto* process = new QProcess(QCoreApplication::instance());
        process->setWorkingDirectory(folder);
        QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
            // A crash raises this signal as well as finished, which does the logging and deleting
            // in that case. After FailedToStart no finished signal follows, so the object has to
            // be released here.
            if (error != QProcess::FailedToStart) return;
            LOG(ERROR) << "failed to start driver installer: " << process->errorString();
            process->deleteLater();
        });
        QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                         [process](int code, QProcess::ExitStatus status) {
                             LOG(INFO) << "driver installer exited, code: " << code
                                       << (status == QProcess::CrashExit ? " (crashed)" : "");
                             process->deleteLater();
                         });
        // Started only after both handlers are connected, so an immediate failure is still logged
        // and the object released. The target is passed as a single argument without a shell, so
        // spaces in it need no quoting.
        process->start(command.elevator, {target});
        return;
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(command.elevator, {target});
    if (!process.waitForStarted(-1)) {
        LOG(ERROR) << "failed to start driver installer: " << process.errorString();
        return;
    }
    // -1 waits without a limit; the default would give up after 30 seconds, and the destructor of
    // the local QProcess would then kill an installer still at work.
    process.waitForFinished(-1);
    LOG(INFO) << "driver installer exited, code: " << process.exitCode()
              << (process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "");
}

}  // namespace Webcam
