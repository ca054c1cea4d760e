/*
 * Keeps the camera list, the current camera and the window mode in step with devices and preview.
 * A device change arms a timer, whose timeout matches devices to known cameras, lets a worker
 * thread initialise them and publishes the result through a queued signal back to the controller's
 * thread. A second refresh waits until the first is published. A repeating timer decides which
 * window to show, waiting for the preview's first answer. Shutdown ends both timers and the
 * worker.
 */
#include "controller/camera_controller.h"

#include "camera/camera_previewer.h"
#include "camera/camera_services.h"
#include "camera/camera_zenta.h"
#include "modules/network/firmware_upgrade_task.h"
#include "modules/spline/spline_manager.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/json_helper.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaType>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Webcam {

namespace {

constexpr int kRefreshDelayMs = 1000;
constexpr int kShowUIIntervalMs = 300;
constexpr int kShowUITicks = 10;
constexpr int kDefaultScreenW = 1920;
constexpr int kDefaultScreenH = 1080;
constexpr int kNon4KMaxZoom = 400;

std::mutex g_instance_mutex;
// Show-UI ticks left before a window is shown without waiting for the preview.
int kRepeatShowUITimes = kShowUITicks;
// The last camera went away while the toolbar was the user's surface.
bool g_restore_toolbar = false;

const char* ModeText(CameraController::UIMode mode) {
    switch (mode) {
        case CameraController::MainWindow:
            return "switch to main_window";
        case CameraController::Toolbar:
            return "switch to toolbar";
        case CameraController::SystemTray:
            return "switch to system tray";
    }
    return "";
}

}  // namespace

// The lock is held while the constructor runs, and std::mutex is not recursive, so nothing the
// constructor calls on this thread may ask for Instance() again.
CameraController* CameraController::Instance() {
    static CameraController* controller = nullptr;
    std::lock_guard<std::mutex> lock(g_instance_mutex);
    if (!controller) controller = new CameraController();
    return controller;
}

CameraController::CameraController() : refreshTimer_(new QTimer(this)), showUITimer_(new QTimer(this)) {
    qRegisterMetaType<QList<CameraZenta*>>("QList<Webcam::CameraZenta*>");
    qRegisterMetaType<CameraList>("QList<std::shared_ptr<CameraZenta>>");
    Services().developer->develop();
    refreshTimer_->setObjectName(QStringLiteral("refreshTimer"));
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshDelayMs);
    connect(refreshTimer_, &QTimer::timeout, this, &CameraController::onRefreshingCameras);
    showUITimer_->setObjectName(QStringLiteral("showUITimer"));
    showUITimer_->setInterval(kShowUIIntervalMs);
    connect(showUITimer_, &QTimer::timeout, this, &CameraController::showUI);
    // Queued, so the slot runs on this object's thread: it joins the worker, which the worker
    // could not do to itself.
    connect(this, &CameraController::gotNewCameras, this, &CameraController::onGotNewCameras, Qt::QueuedConnection);
    onRefreshingCameras();
    StartShowUITimer();
}

// The pointers are borrowed from cameras_; a later refresh may drop a camera, so callers must not
// keep them across cameraListChanged.
QList<CameraZenta*> CameraController::cameraList() const {
    QList<CameraZenta*> list;
    for (const auto& camera : cameras_) list.append(camera.get());
    return list;
}

CameraZenta* CameraController::camera() const { return camera_.get(); }

bool CameraController::enableDev() const { return AppSettings::Instance()->enableDevelop(); }

Develop* CameraController::develop() const { return Services().developer->develop(); }

void CameraController::SetEngine(QQmlApplicationEngine* engine) {
    if (!engine_ && engine) engine_ = engine;
}

void CameraController::Shutdown() {
    // Set first, so that a late device change or refresh request can no longer start a timer or a
    // worker.
    shutDown_ = true;
    refreshTimer_->stop();
    showUITimer_->stop();
    // Joined before the posted events are removed, since the worker may post its result until it
    // ends.
    JoinWorker();
    // A finished refresh that was never published lets its cameras go here, on this thread.
    QCoreApplication::removePostedEvents(this);
    refreshing_ = false;
    refreshPending_ = false;
}

// ---- camera list ----

void CameraController::onDeviceChanged() {
    if (shutDown_) return;
    // Restarting the wait merges a burst: changes at 0, 400 and 900 ms give one refresh, 1000 ms
    // after the last, at 1900 ms.
    refreshTimer_->stop();
    refreshTimer_->start();
}

void CameraController::onRefreshingCameras() {
    if (shutDown_) return;
    if (refreshing_) {
        refreshPending_ = true;
        return;
    }
    refreshing_ = true;
    // Matching reads cameras_, so it is done here, before the worker starts; the worker gets a
    // list of its own that shares the camera objects.
    CameraList cameras = MatchCameras();
    // Assigning to a std::thread that is still joinable ends the program, so the old worker is
    // joined first.
    JoinWorker();
    worker_ = std::thread([this, cameras]() mutable { InitCameras(std::move(cameras)); });
}

CameraController::CameraList CameraController::MatchCameras() const {
    std::vector<CaptureDeviceInfo> devices;
    uvc::GetCaptureDeviceList(&devices);
    if (devices.empty()) LOG(INFO) << "detect no camera!";
    for (const auto& device : devices) LOG(VERBOSE) << "Detected device : " << device.display_name;
    for (const auto& camera : cameras_) LOG(VERBOSE) << "existing device: " << camera->devicePath();

    CameraList next;
    for (const auto& device : devices) {
        const QString path = QString::fromStdString(device.display_name);
        // A known camera is reused by path, so its shared_ptr stays equal and onGotNewCameras can
        // keep it as the current one. A camera that InitCameras left out is no longer in cameras_,
        // so a later scan that still lists it builds a new object.
        auto known = std::find_if(cameras_.begin(), cameras_.end(), [&](const std::shared_ptr<CameraZenta>& camera) {
            return camera->devicePath() == path;
        });
        if (known != cameras_.end()) {
            next.append(*known);
            continue;
        }
        LOG(INFO) << "create new cameraInst: " << device.display_name;
        next.append(std::make_shared<CameraZenta>(device.display_name));
    }
    return next;
}

void CameraController::InitCameras(CameraList cameras) {
    CameraList dropped;
    for (auto it = cameras.begin(); it != cameras.end();) {
        const std::shared_ptr<CameraZenta> camera = *it;
        if (camera->IsUpgrading()) {
            CameraZenta::RemoveReconnectingCamera(camera->GetUuid());
            dropped.append(camera);
            it = cameras.erase(it);
            LOG(VERBOSE) << "camera is upgrading, remove~";
            continue;
        }
        camera->Init();
        CameraZenta::RemoveReconnectingCamera(camera->GetUuid());
        ++it;
    }
    emit gotNewCameras(cameras);
    // Cameras live on the GUI thread: the worker's references are let go there, after the
    // join, so a camera it held last is never destroyed on this thread.
    cameras.append(dropped);
    workerHeld_ = std::move(cameras);
}

// Blocks until InitCameras has returned. Clearing afterwards needs no lock, because the join makes
// the worker's last write visible here.
void CameraController::JoinWorker() {
    if (!worker_.joinable()) return;
    worker_.join();
    workerHeld_.clear();
}

void CameraController::onGotNewCameras(QList<std::shared_ptr<CameraZenta>> cameras) {
    LOG(INFO) << "checked camera list size is " << cameras.size();
    cameras_ = std::move(cameras);
    emit cameraListChanged();
    for (const auto& camera : cameras_) {
        if (FirmwareUpgradeTask* task = camera->upgradeTask()) task->checkNew();
    }
    // Shared pointers are compared, so a current camera that is still connected stays chosen.
    // Otherwise the first of the new list takes over, and an empty list sets null.
    if (!cameras_.contains(camera_)) setCamera(cameras_.isEmpty() ? nullptr : cameras_.first());
    // The worker may still be storing workerHeld_ after its emit; it is joined before refreshing_
    // is cleared, so the next run starts with no worker left.
    JoinWorker();
    refreshing_ = false;
    if (refreshPending_) {
        refreshPending_ = false;
        onRefreshingCameras();
    }
}

void CameraController::setCamera(std::shared_ptr<CameraZenta> camera) {
    // Setting the camera that is already current skips the switch and its signals but still
    // reports a connection.
    if (camera_ != camera) {
        camera_ = std::move(camera);
        if (camera_) {
            LOG(INFO) << "switch to camera: " << camera_->GetUuid();
            // The new camera gets its own curve before the panels bind to it.
            SplineManager::Instance()->InitSpline();
        } else {
            LOG(INFO) << "switch to camera: nullptr";
        }
        emit cameraChanged();
        // If the last camera goes while the toolbar is up, the flag is set and the show-UI timer
        // picks a window; the next camera then brings the toolbar back once.
        if (camera_ && g_restore_toolbar) {
            ShowToolbar();
            g_restore_toolbar = false;
        } else if (!camera_ && curUIMode_ == Toolbar) {
            StartShowUITimer();
            g_restore_toolbar = true;
        }
        if (!camera_) {
            LOG(VERBOSE) << "NULLPTR!!!";
            return;
        }
        JsonHelper::Instance()->SetPtzPositionManager(camera_->ptzPosition());
        camera_->RefreshUI();
    }
    if (camera_) Services().reports->ReportCameraConnectionEvent();
}

void CameraController::setCurCameraIndex(int index) {
    // An index outside the list clears the current camera: with two cameras, 0 and 1 choose one,
    // while -1 and 2 set null.
    setCamera(index >= 0 && index < cameras_.size() ? cameras_.at(index) : nullptr);
}

// ---- window mode ----

void CameraController::setCurUIMode(UIMode mode) {
    // Reported before the assignment, while curUIMode_ still holds the mode being left.
    Services().reports->ReportWindowSwitchStatusEvent(curUIMode_, mode);
    curUIMode_ = mode;
    // The toolbar leaves the camera free for other programs.
    if (mode == Toolbar) CameraPreviewer::Instance()->closePreview();
    LOG(INFO) << ModeText(mode);
    emit curUIModeChanged();
    if (!camera_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    camera_->onUIModeChanged();
}

// The lookups go by objectName below the first root object, so renaming mainWin, toolbar or bar in
// the QML makes this fail. On false the struct may be partly filled and must not be used.
bool CameraController::FindWindows(Windows* windows) const {
    if (!engine_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    const QList<QObject*> roots = engine_->rootObjects();
    if (roots.isEmpty() || !roots.first()) {
        LOG(WARNING) << "assert failed!";
        return false;
    }
    QObject* root = roots.first();
    windows->mainWin = root->findChild<QQuickWindow*>(QStringLiteral("mainWin"));
    QObject* toolbar = root->findChild<QObject*>(QStringLiteral("toolbar"));
    windows->bar = toolbar ? toolbar->findChild<QQuickWindow*>(QStringLiteral("bar")) : nullptr;
    if (!windows->mainWin || !toolbar || !windows->bar) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    return true;
}

void CameraController::ShowMainWindow() {
    Windows windows;
    if (!FindWindows(&windows)) return;
    windows.mainWin->setColor(Qt::transparent);
    // Shown on top for a moment: it comes to the front without staying above other programs.
    windows.mainWin->setFlags(windows.mainWin->flags() | Qt::WindowStaysOnTopHint);
    windows.mainWin->show();
    windows.mainWin->setFlags(windows.mainWin->flags() & ~Qt::WindowStaysOnTopHint);
    // X11 window managers do not raise a window on show alone.
    windows.mainWin->raise();
    windows.mainWin->requestActivate();
    // Hidden only once the main window is shown, and the mode is set last, so a failed lookup
    // above changes neither windows nor mode.
    windows.bar->hide();
    setCurUIMode(MainWindow);
}

void CameraController::ShowToolbar() {
    Windows windows;
    if (!FindWindows(&windows)) return;
    windows.bar->setColor(Qt::transparent);
    windows.bar->show();
    windows.bar->raise();
    windows.bar->requestActivate();
    windows.mainWin->hide();
    setCurUIMode(Toolbar);
}

void CameraController::SwitchUIMode() {
    if (curUIMode_ == MainWindow)
        ShowToolbar();
    else
        ShowMainWindow();
}

void CameraController::StartShowUITimer() {
    if (shutDown_) return;
    LOG(INFO) << "StartShowUITimer";
    kRepeatShowUITimes = kShowUITicks;
    showUITimer_->start();
}

void CameraController::showUI() {
    --kRepeatShowUITimes;
    LOG(INFO) << "show UI! kRepeatShowUITimes = " << kRepeatShowUITimes;
    if (!engine_) {
        LOG(VERBOSE) << "open UI failed!";
        return;
    }
    const CameraPreviewer::PreviewState state = CameraPreviewer::Instance()->state();
    // Ten ticks without a preview answer count down to 0 and return; the eleventh reaches -1 and
    // goes on, so a window comes after about 11 x 300 = 3300 ms. Ticks before the engine is set
    // count too.
    if (state == CameraPreviewer::PreviewNull && kRepeatShowUITimes >= 0) return;
    LOG(INFO) << "cur preview state: " << static_cast<int>(state);
    // Another program holds the camera: only the toolbar is of use then.
    if (state == CameraPreviewer::PreviewOccupied)
        ShowToolbar();
    else
        ShowMainWindow();
    showUITimer_->stop();
}

// The window waits for the preview's first answer; once it has come, the window is shown
// at once rather than on the next tick of the show-UI timer, which stays the fallback.
void CameraController::onPreviewStateChanged() {
    // Once a window has been shown the timer is idle, so later preview changes do not bring a
    // window to the front.
    if (!showUITimer_->isActive() || !engine_) return;
    if (CameraPreviewer::Instance()->state() == CameraPreviewer::PreviewNull) return;
    showUI();
}

void CameraController::onResolutionChanged() {
    if (!camera_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (!CameraPreviewer::Instance()->Is4K()) camera_->SetMaxZoom(kNon4KMaxZoom);
}

void CameraController::setWinFrameless() {}

void CameraController::showDragGuideToUser() { emit showDragGuide(); }

void CameraController::openLogFolder() {
    const QString path = Helper::GetLogDir();
    const QFileInfo info(path);
    const QString folder = info.isDir() ? path : info.absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) LOG(WARNING) << "cannot open log folder: " << folder;
}

// ---- screen ----

int CameraController::primaryScreenW() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return kDefaultScreenW;
    }
    // The available area leaves out space taken by panels and docks, so it can be smaller than the
    // screen's resolution.
    const QRect area = screen->availableGeometry();
    LOG(INFO) << "+++++++++++++++++++++++++++++++++++ primary screen x: " << area.x() << ", y: " << area.y()
              << ", w: " << area.width() << ", h: " << area.height();
    return area.width();
}

int CameraController::primaryScreenH() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return kDefaultScreenH;
    }
    return screen->availableGeometry().height();
}

}  // namespace Webcam
