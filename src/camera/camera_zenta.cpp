/*
 * Builds the model of one camera and runs the life of its background monitor worker. The
 * constructor binds the device's controllers, reads its ranges and wires the firmware task.
 * StartMonitor connects a worker and starts its thread, and the worker's signals then bring camera
 * changes back to the model. Each stop ends in TeardownMonitor, which waits for the thread while
 * ReleaseMonitor runs at its end. The worker's owner is shared between threads: copy it under
 * monitorMutex_, then use the copy with the lock released.
 */
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_monitor_owner.h"
#include "camera/camera_services.h"
#include "camera/camera_zenta_helpers.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QMetaObject>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <cstdlib>
#include <mutex>

namespace Webcam {

using namespace zenta_detail;

namespace {

// Queued signals can carry these types only once Qt knows them by name. The flag makes this happen
// once per process, however many cameras are constructed and from whichever thread.
void RegisterMetaTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QList<Webcam::DetectedRect*>>("QList<Webcam::DetectedRect*>");
        qRegisterMetaType<PtzPositionManager*>("PtzPositionManager*");
        qRegisterMetaType<std::vector<uint8_t>>("std::vector<uint8_t>");
        qRegisterMetaType<VideoMode>("VideoMode");
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Process-wide state

const char CameraZenta::kStartupParamsVersion[] = "v1.1.2.0_build0";
const char CameraZenta::kAutoTrackingByCameraVersion[] = "v1.1.4.0_build0";
const char CameraZenta::kSmartAdjustmentVersion[] = "v1.3.1.0_build0";

std::mutex CameraZenta::reconnectingMutex_;
QStringList CameraZenta::reconnectingCameras_;
std::mutex CameraZenta::upgradeVersionMutex_;
QMap<QString, QString> CameraZenta::upgradeVersions_;
qint64 CameraZenta::lastDirectMove_ = kNever;
qint64 CameraZenta::lastDirectZoom_ = 0;
qint64 CameraZenta::lastDragMove_ = 0;
// Static initialisation normally runs before a translator is installed, so this holds the source
// text until translate() looks it up again.
QString CameraZenta::presetLimitText_ = QObject::tr("The application only supports up to 6 preset positions");

// ---------------------------------------------------------------------------------------
// Construction and destruction

CameraZenta::CameraZenta(const std::string& devicePath, QObject* parent) : QObject(parent), devicePath_(devicePath) {
    LOG(INFO) << "CameraZenta constructor start";
    RegisterMetaTypes();
    devicePathText_ = QString::fromStdString(devicePath_);

    std::vector<CaptureDeviceInfo> devices;
    uvc::GetCaptureDeviceList(&devices);
    for (const CaptureDeviceInfo& entry : devices) {
        LOG(VERBOSE) << "Detected device : " << entry.display_name << ", " << devicePath_;
        // The loop goes on after a match, so with two matching entries the later one stays bound.
        // With no match both controllers stay null and the constructor returns early below.
        if (entry.display_name == devicePath_) BindControllers(entry);
    }

    ptzPositionManager_ = std::make_shared<PtzPositionManager>(this);

    // These four timers and the ISO list are set up ahead of the early returns, so they exist even
    // for a camera whose device was not found. The two report timers are made at the end and stay
    // null in that case.
    panTiltDeferTimer_ = MakeTimer("panTiltDeferTimer", kDeferIntervalMs, true);
    connect(panTiltDeferTimer_, &QTimer::timeout, this, &CameraZenta::OnPanTiltDeferTimeout);
    zoomDeferTimer_ = MakeTimer("zoomDeferTimer", kDeferIntervalMs, true);
    connect(zoomDeferTimer_, &QTimer::timeout, this, &CameraZenta::OnZoomDeferTimeout);
    stopMoveTimer_ = MakeTimer("stopMoveTimer", kDeferIntervalMs, true);
    connect(stopMoveTimer_, &QTimer::timeout, this, &CameraZenta::OnStopMoveTimeout);
    // Unlike the other timers this one repeats: handleVideoModeChangeEvent is called at every
    // interval until the timer is stopped.
    modeRetryTimer_ = MakeTimer("modeRetryTimer", kModeRetryIntervalMs, false);
    connect(modeRetryTimer_, &QTimer::timeout, this, &CameraZenta::handleVideoModeChangeEvent);

    isoList_ = kIsoValues;

    const auto controller = GetController();
    // Without a controller there is no upgrade task either, so upgradeTask() returns null for such
    // a camera.
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    std::vector<std::int32_t> shutters;
    if (controller->GetShutterList(&shutters)) {
        for (std::int32_t shutter : shutters) shutterList_.append(static_cast<qreal>(shutter));
    } else {
        LOG(VERBOSE) << "failed to get shutter list from camera";
    }
    CameraControlInfo whiteBalance;
    if (controller->GetWhiteBalanceInfo(&whiteBalance)) {
        // If the read fails, the range keeps its initial 0 to 0, which is what whiteBalanceMin and
        // whiteBalanceMax then report.
        whiteBalanceRange_ = {whiteBalance.min, whiteBalance.max};
        LOG(INFO) << "get white balance range: " << whiteBalance.min << ", " << whiteBalance.max;
    } else {
        LOG(WARNING) << "failed to get white balance range from uvc, some values may be wrong!";
    }

    upgradeTask_ = new FirmwareUpgradeTask();
    // Parentless and handed to QML: a call that returns it would otherwise let the engine
    // collect it, in the middle of an upload.
    QQmlEngine::setObjectOwnership(upgradeTask_, QQmlEngine::CppOwnership);
    connect(upgradeTask_, &FirmwareUpgradeTask::importantUpdateChanged, this, &CameraZenta::importantUpdateChanged);
    connect(upgradeTask_, &FirmwareUpgradeTask::downloadFinished, this, &CameraZenta::downloadFinished);
    connect(upgradeTask_, &FirmwareUpgradeTask::updateNotesChanged, this, &CameraZenta::updateNotesChanged);
    // First half of a round trip: the task asks for the monitor to stop, StopMonitor(true) emits
    // monitorTimersStopped, and the next connection uses that signal to start Upgrade. Passing
    // false here would stop the worker but never start the upgrade.
    connect(upgradeTask_, &FirmwareUpgradeTask::stopMonitor, this, [this] { StopMonitor(true); });
    connect(this, &CameraZenta::monitorTimersStopped, upgradeTask_, &FirmwareUpgradeTask::Upgrade);

    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    DeviceInfo info;
    if (extend->GetDeviceInfo(&info)) {
        // SetIdentity takes both values together, so the current version is passed back in to
        // change only the uuid.
        SetIdentity(QString::fromStdString(info.uuid), version());
        LOG(INFO) << "GET uuid: " << GetUuid();
    } else {
        LOG(VERBOSE) << "failed to get version from uvc_extend";
    }

    zoomReportTimer_ = MakeTimer("zoomReportTimer", kReportDelayMs, true);
    connect(zoomReportTimer_, &QTimer::timeout, this, &CameraZenta::ReportZoomTimeout);
    imageReportTimer_ = MakeTimer("imageReportTimer", kReportDelayMs, true);
    // The reports service is looked up when the timer fires, not now, so services wired after this
    // camera was built are still used.
    connect(imageReportTimer_, &QTimer::timeout, this, [] { Services().reports->ReportAdjustImageEvent(false); });

    LOG(INFO) << "CameraZenta constructor finished";
}

CameraZenta::~CameraZenta() {
    std::shared_ptr<CameraMonitorOwner> owner;
    {
        // The lock covers only the copy. TeardownMonitor takes the same non-recursive mutex, so
        // calling it with the lock held would deadlock.
        std::lock_guard<std::mutex> lock(monitorMutex_);
        owner = monitorOwner_;
    }
    if (owner) TeardownMonitor(owner);
    // Once handed over, the task follows our destroyed signal; before that nobody else would end it.
    if (upgradeTask_ && !upgradeTaskHandedOver_) upgradeTask_->deleteLater();
}

QTimer* CameraZenta::MakeTimer(const char* name, int interval_ms, bool single_shot) {
    // The camera is the parent, so its timers are deleted with it and need no cleanup in the
    // destructor.
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval_ms);
    timer->setSingleShot(single_shot);
    return timer;
}

void CameraZenta::BindControllers(const CaptureDeviceInfo& entry) {
    LOG(INFO) << "Create uvc connection! " << entry.display_name;
    // Both controllers are built before the lock is taken, so readers on other threads wait only
    // for the swap. A replaced controller lives on until the last caller holding a copy lets it
    // go.
    auto controller = std::make_shared<uvc::UVCCameraController>(entry);
    auto extend = std::make_shared<uvc::UVCCameraExtendController>(entry);
    {
        std::lock_guard<std::mutex> lock(controllerMutex_);
        controller_ = std::move(controller);
        extendController_ = std::move(extend);
    }
    SetDeviceProperty("friendly_name", QString::fromStdString(entry.friendly_name));
    SetDeviceProperty("display_name", QString::fromStdString(entry.display_name));
}

std::shared_ptr<uvc::UVCCameraExtendController> CameraZenta::GetExtendController() const {
    // Returns null while no device is bound, so callers must check the copy before using it.
    std::lock_guard<std::mutex> lock(controllerMutex_);
    return extendController_;
}

std::shared_ptr<uvc::UVCCameraController> CameraZenta::GetController() const {
    std::lock_guard<std::mutex> lock(controllerMutex_);
    return controller_;
}

void CameraZenta::RunOnOwnThread(std::function<void()> fn) {
    // On the camera's own thread fn has finished when this returns; from another thread it has
    // only been queued. Whatever fn captures must therefore outlive the caller's stack frame.
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // Dropped if the camera is gone before its thread gets to it.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// The previewer reads these on the GUI thread; Init runs on the refresh worker.
void CameraZenta::SetDeviceProperty(const char* name, const QVariant& value) {
    // The lambda copies value but keeps only the pointer for name, which may be read after this
    // call returns. Pass string literals, as BindControllers does.
    RunOnOwnThread([this, name, value] { setProperty(name, value); });
}

// ---------------------------------------------------------------------------------------
// Derived getters

bool CameraZenta::enablePanTilt() const {
    return videoMode_ != static_cast<int>(VideoMode::Whiteboard) && videoMode_ != static_cast<int>(VideoMode::Overhead);
}

// Looser than enablePanTilt: Overhead blocks panning but still allows zooming, while Whiteboard
// blocks both.
bool CameraZenta::enableZoom() const { return videoMode_ != static_cast<int>(VideoMode::Whiteboard); }

// Only the raw device value is stored and the normalised one is worked out on each read. Code that
// changes zoomInfo_ must therefore emit zoomChanged itself, or bound views keep the old figure.
double CameraZenta::zoom() const { return Normalise(zoomInfo_.value, zoomInfo_.min, zoomInfo_.max); }

bool CameraZenta::autoTrackingMode() const {
    return videoMode_ == static_cast<int>(VideoMode::AutoComposition) || videoMode_ == static_cast<int>(VideoMode::Track);
}

bool CameraZenta::whiteBoardMode() const { return videoMode_ == static_cast<int>(VideoMode::Whiteboard); }

bool CameraZenta::overheadShotMode() const { return videoMode_ == static_cast<int>(VideoMode::Overhead); }

bool CameraZenta::deskViewMode() const { return videoMode_ == static_cast<int>(VideoMode::DeskView); }

QList<DetectedRect*> CameraZenta::rects() const {
    // The pointers are borrowed: rects_ owns the objects, and they can die once it is cleared or
    // refilled. Such a change needs rectsChanged after it, so that views fetch a new list.
    QList<DetectedRect*> list;
    for (const auto& rect : rects_) list.append(rect.get());
    return list;
}

QList<DetectedRect*> CameraZenta::drawRects() const {
    QList<DetectedRect*> list;
    for (const auto& rect : drawRects_) list.append(rect.get());
    return list;
}

int CameraZenta::savedPTZCount() const { return ptzPositionManager_->ValidCount(); }

FirmwareUpgradeTask* CameraZenta::upgradeTask() { return upgradeTask_.data(); }

PtzPositionManager* CameraZenta::ptzPosition() { return ptzPositionManager_.get(); }

// No count changes here; the signal only makes bound views read savedPTZCount again after a switch
// of window mode.
void CameraZenta::onUIModeChanged() { emit savedPTZCountChanged(); }

bool CameraZenta::gettingTrackObjs() { return gettingTrackObjs_; }

QString CameraZenta::PresetLimitText() { return presetLimitText_; }

void CameraZenta::translate() {
    ptzPositionManager_->Retranslate();
    // This text is static, so a call on one camera renews it for all of them, while Retranslate
    // above is called only on this camera's own presets.
    presetLimitText_ = QObject::tr("The application only supports up to 6 preset positions");
}


// ---------------------------------------------------------------------------------------
// Monitor worker

std::shared_ptr<CameraMonitor> CameraZenta::Monitor() const {
    std::lock_guard<std::mutex> lock(monitorMutex_);
    // Null before the first start and from a teardown until the next start, so callers must be
    // ready for no worker.
    if (!monitorOwner_) return nullptr;
    // Shares the owner's count: the worker lives while the caller holds this.
    return std::shared_ptr<CameraMonitor>(monitorOwner_, monitorOwner_->monitor());
}

void CameraZenta::StartMonitor() {
    std::shared_ptr<CameraMonitorOwner> live;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        live = monitorOwner_;
    }
    // A running worker is stopped and its thread ended before another takes its place.
    if (live) StopMonitor(false);
    LOG(INFO) << "start camera monitor";
    auto owner = CameraMonitorOwner::Create(GetController().get(), GetExtendController().get(), this);
    // Must come before Start: Init hangs on the thread's started signal, and a connection made too
    // late would miss it and leave the worker uninitialised.
    ConnectMonitor(owner);
    // Started before anyone can reach it, so a stop never finds a thread yet to start.
    owner->Start();
    std::shared_ptr<CameraMonitorOwner> replaced;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        // Publishes the new owner and takes out the old one in a single step under the lock, so
        // two racing starts cannot both overlook the same worker.
        replaced = std::exchange(monitorOwner_, owner);
        monitorReleased_ = false;
    }
    // Only a start racing this one leaves a worker here; it is ended like any other.
    if (replaced) {
        replaced->RequestStop();
        TeardownMonitor(replaced);
    }
}

void CameraZenta::ConnectMonitor(const std::shared_ptr<CameraMonitorOwner>& owner) {
    CameraMonitor* monitor = owner->monitor();
    connect(monitor, &CameraMonitor::gotRect, this, &CameraZenta::OnTrackObjects, Qt::QueuedConnection);
    connect(monitor, &CameraMonitor::gotDrawRects, this, &CameraZenta::OnDrawBoxes, Qt::QueuedConnection);
    // The mode's extra bytes are dropped here; enterWhiteboardMode below is the signal that fills
    // whiteboardData_.
    connect(monitor, &CameraMonitor::gotVideoMode, this,
            [this](VideoMode mode, std::vector<uint8_t>) { CameraVideoModeChanged(mode, true); });
    connect(monitor, &CameraMonitor::enterWhiteboardMode, this,
            [this](std::vector<uint8_t> data) { whiteboardData_ = std::move(data); });
    connect(monitor, &CameraMonitor::zoomChangedFromCamera, this, &CameraZenta::OnZoomFromCamera);
    connect(monitor, &CameraMonitor::enterWhiteBoardFailed, this, &CameraZenta::OnWhiteboardModeFailed);
    connect(monitor, &CameraMonitor::enterDeskViewFailed, this, &CameraZenta::OnDeskViewModeFailed);
    connect(monitor, &CameraMonitor::panTiltNudged, this, &CameraZenta::OnPanTiltNudged, Qt::QueuedConnection);
    connect(monitor, &CameraMonitor::centerBiasReset, this, &CameraZenta::OnCenterBiasReset, Qt::QueuedConnection);
    connect(monitor, &CameraMonitor::modePtzReset, this, &CameraZenta::OnModePtzReset, Qt::QueuedConnection);
    connect(owner->thread(), &QThread::started, monitor, &CameraMonitor::Init);
    // Queued like gotRect, so a list sent just before the stop is handled first and then cleared,
    // instead of reappearing on an already emptied view.
    connect(
        monitor, &CameraMonitor::checkTrackObjTimerStopped, this,
        [this] {
            rects_.clear();
            emit rectsChanged();
        },
        Qt::QueuedConnection);
    // Weak: the worker's own connections must not keep its owner alive.
    const std::weak_ptr<CameraMonitorOwner> weak = owner;
    connect(monitor, &CameraMonitor::allTimersStopped, this, [this, weak] {
        // A failed lock means the owner is already gone, so there is nothing left to end.
        if (const auto stopped = weak.lock()) TeardownMonitor(stopped);
    });
    // The sender here is the thread, not the monitor, so this connection survives the disconnect
    // in TeardownMonitor and ReleaseMonitor still runs when the thread ends.
    connect(owner->thread(), &QThread::finished, monitor, [this, monitor] { ReleaseMonitor(monitor); });
}

// Ends the worker's thread and waits for it: on the model's thread after a stop that does
// not wait, on the stopping thread otherwise. Every caller returns only once the thread
// has finished; the worker itself goes with the last reference to its owner.
void CameraZenta::TeardownMonitor(const std::shared_ptr<CameraMonitorOwner>& owner) {
    // Several threads may arrive here for one owner. The one that wins the claim does the
    // disconnecting and unpublishing; the others go straight to waiting in Finish.
    const bool first = owner->ClaimTeardown();
    if (first) {
        // Cuts the signals the monitor sends. Calls that were already queued to the model can
        // still arrive afterwards, so its handlers must cope with a late one.
        disconnect(owner->monitor(), nullptr, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(monitorMutex_);
            // The owner being ended may no longer be the current one: when two starts race,
            // StartMonitor tears down the replaced worker while the new one is already published,
            // and that one must stay. Callers pass their own copy of the pointer, because this
            // reset may drop the other reference before Finish is reached.
            if (monitorOwner_ == owner) monitorOwner_.reset();
        }
        LOG(INFO) << "enter finish monitor thread";
        LOG(INFO) << "start waiting for thread finished!";
    }
    // Called with the lock released, because the ending thread takes monitorMutex_ in
    // ReleaseMonitor. Waiting here while holding it would leave both threads stuck.
    owner->Finish();
    if (first) LOG(INFO) << "finish waiting for thread finished!";
}

// Worker thread, as it ends.
void CameraZenta::ReleaseMonitor(CameraMonitor* monitor) {
    LOG(INFO) << "ready to delete camera monitor";
    monitor->Retire(thread());
    // Logged under the lock, so the log reads in the order things happened.
    std::lock_guard<std::mutex> lock(monitorMutex_);
    monitorReleased_ = true;
    LOG(INFO) << "delete camera monitor finished! " << 1 << ", " << monitorReleased_.load();
}

// With notify false this returns only after the worker's thread has finished. With notify true it
// requests the stop and emits monitorTimersStopped without waiting for the thread, which is ended
// later by the teardown tied to allTimersStopped.
void CameraZenta::StopMonitor(bool notify) {
    std::shared_ptr<CameraMonitorOwner> owner;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        owner = monitorOwner_;
    }
    // Only a live worker gets the request, and only once; the owner waits until it has run.
    if (owner && owner->RequestStop()) {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        // Checked again because the lock was released during the request: if another start has
        // published a new worker meanwhile, its flag must not be touched.
        if (monitorOwner_ == owner) monitorReleased_ = false;
    }
    LOG(INFO) << "monitor_released_: " << 1 << ", " << monitorReleased_.load() << ", " << notify;
    // Ended here rather than by the teardown queued to this object's thread, which may be
    // busy or be this very thread: waiting for it could never end.
    if (!notify && owner) TeardownMonitor(owner);
    LOG(INFO) << "monitor released " << 1 << ", " << monitorReleased_.load() << ", " << notify;
    // Emitted even when there was no worker to stop, so an upgrade waiting for this signal still
    // goes ahead.
    if (notify) {
        LOG(VERBOSE) << "emit monitorTimersStopped";
        emit monitorTimersStopped();
    }
}

void CameraZenta::OnZoomFromCamera(double x) {
    // Read before zoomInfo_ is overwritten, since the report at the end needs the zoom the gesture
    // started from.
    const double before = zoom();
    // NaN never equals the old value, so the finite check is what keeps it, and infinity, from
    // reaching the integer cast below.
    if (x == before || !std::isfinite(x)) return;
    zoomInfo_.value = static_cast<std::int32_t>(ZoomUnits(zoomInfo_, x));
    emit zoomChanged();
    const int selected = ptzPositionManager_->curItem();
    // A drift of up to 3 raw units still counts as the preset's own zoom: with a preset stored at
    // 120, a reading of 123 keeps it selected and 124 deselects it. Modes for which
    // PresetKeepsItsZoom holds leave the selection alone at any distance. The -1 test must come
    // first, as it means no preset is selected and At would have no valid index.
    if (selected != -1 && std::abs(zoomInfo_.value - ptzPositionManager_->At(selected).zoom) > 3 &&
        !PresetKeepsItsZoom(videoMode_, aiZoomChecked_))
        DeselectPreset();
    ArmZoomReport("gesture", ZoomUnits(zoomInfo_, before));
}

}  // namespace Webcam
