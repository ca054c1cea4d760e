#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_monitor_owner.h"
#include "camera/camera_previewer.h"
#include "camera/camera_timing.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/develop/develop_model.h"
#include "modules/spline/spline_manager.h"
#include "settings/app_settings.h"
#include "utilities/helper/json_helper.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QDateTime>
#include <QMetaObject>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace Webcam {

namespace {

constexpr int kDeferIntervalMs = 100;
constexpr int kModeRetryIntervalMs = 700;
constexpr int kReportDelayMs = 3000;

const QList<int> kIsoValues = {100, 125, 160, 200, 250, 320, 400, 500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200};

// Firmware-version fields: the letter v (either case) dropped, "_build" opening the last field.
QStringList VersionFields(QString version) {
    version.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    version.replace(QStringLiteral("_build"), QStringLiteral("."));
    return version.split(QLatin1Char('.'));
}

// Position of value within [min, max]; an empty range (unread or broken) gives 0.
double Normalise(std::int32_t value, std::int32_t min, std::int32_t max) {
    const std::int32_t range = max - min;
    if (range == 0) return 0.0;
    return static_cast<double>(value - min) / static_cast<double>(range);
}

// The other way round: a normalised zoom in the camera's units.
double ZoomUnits(const CameraControlInfo& zoom, double x) {
    return (static_cast<double>(zoom.max) - zoom.min) * x + zoom.min;
}

// Index of the entry nearest to value; between two neighbours a tie goes to the later one,
// and values beyond either end map to that end.
template <class T>
int NearestIndex(const QList<T>& entries, double value) {
    int best = 0;
    for (int i = 1; i < entries.size(); ++i) {
        if (std::fabs(value - static_cast<double>(entries[i])) <= std::fabs(value - static_cast<double>(entries[best])))
            best = i;
    }
    return best;
}

constexpr qint64 kThrottleMs = 100;
constexpr qint64 kNever = std::numeric_limits<qint64>::min();
constexpr double kDragDeadZone = 0.00001;
// The largest drag value whose speed still fits the one byte that travels.
constexpr double kMaxDragValue = 254.0 / 9.0;

// The two speeds of continuous motion: 0.4 up to half way, 0.8 beyond.
double QuantiseSpeed(double v) {
    const double magnitude = std::fabs(v);
    if (!(magnitude > 0)) return 0.0;
    return std::copysign(magnitude > 0.5 ? 0.8 : 0.4, v);
}

double ClampDragValue(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -kMaxDragValue, kMaxDragValue);
}

// Whiteboard, and AI zoom in auto composition, change the zoom themselves: a preset stays selected.
bool PresetKeepsItsZoom(int mode, bool aiZoom) {
    return mode == static_cast<int>(VideoMode::Whiteboard) ||
           (mode == static_cast<int>(VideoMode::AutoComposition) && aiZoom);
}

void RegisterMetaTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QList<Webcam::DetectedRect*>>("QList<Webcam::DetectedRect*>");
        qRegisterMetaType<PtzPositionManager*>("PtzPositionManager*");
        qRegisterMetaType<std::vector<uint8_t>>("std::vector<uint8_t>");
        qRegisterMetaType<VideoMode>("VideoMode");
    });
}

// Bits of the extend-function word as Init takes them over.
struct ExtendFunctionField {
    ExtendFunc bit;
    bool CameraZenta::*member;
    const char* log_text;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// DetectedRect

// NaN on either side counts as a change.
void DetectedRect::Assign(float* field, float value, void (DetectedRect::*changed)()) {
    if (*field == value) return;
    *field = value;
    emit(this->*changed)();
}

void DetectedRect::setX(float x) { Assign(&x_, x, &DetectedRect::xChanged); }
void DetectedRect::setY(float y) { Assign(&y_, y, &DetectedRect::yChanged); }
void DetectedRect::setW(float w) { Assign(&w_, w, &DetectedRect::wChanged); }
void DetectedRect::setH(float h) { Assign(&h_, h, &DetectedRect::hChanged); }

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
        if (entry.display_name == devicePath_) BindControllers(entry);
    }

    ptzPositionManager_ = std::make_shared<PtzPositionManager>(this);

    panTiltDeferTimer_ = MakeTimer("panTiltDeferTimer", kDeferIntervalMs, true);
    connect(panTiltDeferTimer_, &QTimer::timeout, this, &CameraZenta::OnPanTiltDeferTimeout);
    zoomDeferTimer_ = MakeTimer("zoomDeferTimer", kDeferIntervalMs, true);
    connect(zoomDeferTimer_, &QTimer::timeout, this, &CameraZenta::OnZoomDeferTimeout);
    stopMoveTimer_ = MakeTimer("stopMoveTimer", kDeferIntervalMs, true);
    connect(stopMoveTimer_, &QTimer::timeout, this, &CameraZenta::OnStopMoveTimeout);
    modeRetryTimer_ = MakeTimer("modeRetryTimer", kModeRetryIntervalMs, false);
    connect(modeRetryTimer_, &QTimer::timeout, this, &CameraZenta::handleVideoModeChangeEvent);

    isoList_ = kIsoValues;

    const auto controller = GetController();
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
    connect(upgradeTask_, &FirmwareUpgradeTask::stopMonitor, this, [this] { StopMonitor(true); });
    connect(this, &CameraZenta::monitorTimersStopped, upgradeTask_, &FirmwareUpgradeTask::Upgrade);

    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    DeviceInfo info;
    if (extend->GetDeviceInfo(&info)) {
        SetIdentity(QString::fromStdString(info.uuid), version());
        LOG(INFO) << "GET uuid: " << GetUuid();
    } else {
        LOG(VERBOSE) << "failed to get version from uvc_extend";
    }

    zoomReportTimer_ = MakeTimer("zoomReportTimer", kReportDelayMs, true);
    connect(zoomReportTimer_, &QTimer::timeout, this, &CameraZenta::ReportZoomTimeout);
    imageReportTimer_ = MakeTimer("imageReportTimer", kReportDelayMs, true);
    connect(imageReportTimer_, &QTimer::timeout, this, [] { DataReporter::Instance()->ReportAdjustImageEvent(false); });

    LOG(INFO) << "CameraZenta constructor finished";
}

CameraZenta::~CameraZenta() {
    std::shared_ptr<CameraMonitorOwner> owner;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        owner = monitorOwner_;
    }
    if (owner) TeardownMonitor(owner);
    // Once handed over, the task follows our destroyed signal; before that nobody else would end it.
    if (upgradeTask_ && !upgradeTaskHandedOver_) upgradeTask_->deleteLater();
}

QTimer* CameraZenta::MakeTimer(const char* name, int interval_ms, bool single_shot) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval_ms);
    timer->setSingleShot(single_shot);
    return timer;
}

void CameraZenta::BindControllers(const CaptureDeviceInfo& entry) {
    LOG(INFO) << "Create uvc connection! " << entry.display_name;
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
    std::lock_guard<std::mutex> lock(controllerMutex_);
    return extendController_;
}

std::shared_ptr<uvc::UVCCameraController> CameraZenta::GetController() const {
    std::lock_guard<std::mutex> lock(controllerMutex_);
    return controller_;
}

void CameraZenta::RunOnOwnThread(std::function<void()> fn) {
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // Dropped if the camera is gone before its thread gets to it.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// The previewer reads these on the GUI thread; Init runs on the refresh worker.
void CameraZenta::SetDeviceProperty(const char* name, const QVariant& value) {
    RunOnOwnThread([this, name, value] { setProperty(name, value); });
}

// ---------------------------------------------------------------------------------------
// Derived getters

bool CameraZenta::enablePanTilt() const {
    return videoMode_ != static_cast<int>(VideoMode::Whiteboard) && videoMode_ != static_cast<int>(VideoMode::Overhead);
}

bool CameraZenta::enableZoom() const { return videoMode_ != static_cast<int>(VideoMode::Whiteboard); }

double CameraZenta::zoom() const { return Normalise(zoomInfo_.value, zoomInfo_.min, zoomInfo_.max); }

bool CameraZenta::autoTrackingMode() const {
    return videoMode_ == static_cast<int>(VideoMode::AutoComposition) || videoMode_ == static_cast<int>(VideoMode::Track);
}

bool CameraZenta::whiteBoardMode() const { return videoMode_ == static_cast<int>(VideoMode::Whiteboard); }

bool CameraZenta::overheadShotMode() const { return videoMode_ == static_cast<int>(VideoMode::Overhead); }

bool CameraZenta::deskViewMode() const { return videoMode_ == static_cast<int>(VideoMode::DeskView); }

QList<DetectedRect*> CameraZenta::rects() const {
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

void CameraZenta::onUIModeChanged() { emit savedPTZCountChanged(); }

bool CameraZenta::gettingTrackObjs() { return gettingTrackObjs_; }

QString CameraZenta::PresetLimitText() { return presetLimitText_; }

void CameraZenta::translate() {
    ptzPositionManager_->Retranslate();
    presetLimitText_ = QObject::tr("The application only supports up to 6 preset positions");
}

// ---------------------------------------------------------------------------------------
// Initialisation

void CameraZenta::Init() {
    std::lock_guard<std::mutex> initLock(initMutex_);
    if (!GetController() || !GetExtendController()) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    LOG(INFO) << "cameraInst init";

    std::vector<CaptureDeviceInfo> devices;
    uvc::GetCaptureDeviceList(&devices);
    for (const CaptureDeviceInfo& entry : devices) {
        LOG(VERBOSE) << "Detected device : " << entry.display_name << ", " << devicePath_;
        if (entry.display_name != devicePath_) continue;
        SetDeviceProperty("video_device_number", entry.index);
        if (inited_) {
            StopMonitor(false);
            BindControllers(entry);
            StartMonitor();
        }
    }
    resetInProgress_ = false;
    if (inited_) {
        LOG(INFO) << "camera has been inited, return";
        return;
    }

    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const auto controller = GetController();
    const auto extend = GetExtendController();

    DeviceInfo info;
    if (extend->GetDeviceInfo(&info)) {
        SetIdentity(QString::fromStdString(info.uuid), QString::fromStdString(info.firmware_version));
        LOG(INFO) << "GET uuid: " << GetUuid();
        LOG(INFO) << "GET firmware version: " << version();
    } else {
        LOG(VERBOSE) << "failed to get version from uvc_extend";
    }

    PTZVersionInfo ptz;
    if (extend->GetPTZVersionInfo(&ptz)) {
        LOG(INFO) << "GET PTZ version: " << ptz.version;
        ptzVersion_ = QString::number(ptz.version);
    } else {
        ptzVersion_ = QStringLiteral("Unknown");
    }

    std::string serial = "Unknown";
    if (extend->GetSerialNumber(&serial))
        LOG(INFO) << "GET serial num: " << serial;
    else
        LOG(VERBOSE) << "failed to get serial number";
    serialNum_ = QString::fromStdString(serial);
    displayName_ = serial == "Unknown" ? QStringLiteral("Orlo-Unknown") : QStringLiteral("Orlo-") + serialNum_.right(6);

    ReadExtendFunctions(*extend);
    ReadFocus(*controller);

    if (aiZoomChecked_) {
        int style = 0;
        if (extend->GetCompositionStyle(&style)) {
            compostionType_ = style;
            LOG(VERBOSE) << "get composition style from uvc_extend: " << style;
        } else {
            compostionType_ = 1;
        }
    }

    CameraControlInfo zoom;
    if (controller->GetZoomInfo(&zoom)) {
        zoomInfo_ = zoom;
        LOG(INFO) << "Init zoom_cur: " << zoomInfo_.value << ", zoom_range: " << (zoomInfo_.max - zoomInfo_.min);
        emit zoomChanged();
    } else {
        LOG(VERBOSE) << "Init zoom info failed";
    }

    bool autoExposure = false;
    if (extend->GetAutoExposure(&autoExposure)) {
        // The setter applies only a change, with its follow-up reads and signals.
        autoExposure_ = !autoExposure;
        setAutoExposure(autoExposure);
    } else {
        LOG(VERBOSE) << "failed to get auto exposure status";
    }

    bool autoWhiteBalance = false;
    if (controller->GetAutoWhiteBalance(&autoWhiteBalance))
        autoWhiteBalance_ = autoWhiteBalance;
    else
        LOG(VERBOSE) << "failed to get white balance mode from uvc";

    std::uint16_t temperature = 0;
    if (controller->GetWhiteBalanceValue(&temperature)) {
        whiteBalance_ = temperature / 50 * 50;
        LOG(INFO) << "init white balance temperature: " << whiteBalance_;
    } else {
        LOG(VERBOSE) << "failed to get white balance value from uvc";
    }

    ReadPictureControls(*controller);

    std::map<int, bool> gestures;
    if (!extend->GetGestureStatus(&gestures)) LOG(VERBOSE) << "failed to get gesture status";
    auto gesture = [&gestures](GestureType type) {
        const auto it = gestures.find(static_cast<int>(type));
        return it != gestures.end() && it->second;
    };
    useGesturePalm_ = gesture(GestureType::Palm);
    useGestureL_ = gesture(GestureType::L);
    useGestureV_ = gesture(GestureType::V);

    extend->GetAudioDenoise(&audioDenoise_);

    // Off (0) and automatic (3) are both shown as automatic.
    std::int32_t powerLine = 0;
    if (controller->GetPowerLineFrequency(&powerLine)) antiFlash_ = (powerLine == 0 || powerLine == 3) ? 0 : powerLine;

    int speed = 0;
    if (extend->GetTrackingSpeed(&speed)) trackingSpeed_ = speed;

    if (upgradeTask_) {
        upgradeTask_->SetCamera(this);
        upgradeTaskHandedOver_ = true;
    }
    RemoveUpgradeVersion(GetUuid());
    StartMonitor();
    RunOnOwnThread([this] { translate(); });
    inited_ = true;
    LOG(VERBOSE) << "Init camera used time " << (QDateTime::currentMSecsSinceEpoch() - start) << " ms";
}

void CameraZenta::ReadExtendFunctions(uvc::UVCCameraExtendController& extend) {
    static const std::array<ExtendFunctionField, 9> kFields = {{
        {ExtendFunc::AiZoom, &CameraZenta::aiZoomChecked_, "init ai_zoom_checked_: "},
        {ExtendFunc::Hdr, &CameraZenta::hdrChecked_, "init enable_hdr_: "},
        {ExtendFunc::Mirror, &CameraZenta::mirrorChecked_, "init mirror_checked_: "},
        {ExtendFunc::AllGestures, &CameraZenta::enableAllGestures_, "init enable_all_gestures_: "},
        {ExtendFunc::VerticalMode, &CameraZenta::enableVerticalMode_, "init enable_vertical_mode_: "},
        {ExtendFunc::StartupParams, &CameraZenta::enableStartupParams_, "init enable_startup_params_: "},
        {ExtendFunc::SingleTapTracking, &CameraZenta::enableSingleTapTracking_, "init enable_single_tap_tracking_: "},
        {ExtendFunc::AutoTracking, &CameraZenta::enableAutoTracking_, "init enable_auto_tracking_: "},
        {ExtendFunc::SmartAdjustment, &CameraZenta::smartAdjustmentChecked_, "init smart_adjustment_checked_: "},
    }};
    std::map<int, bool> bits;
    if (!extend.GetExtendFuncStatus(&bits)) LOG(VERBOSE) << "failed to get extend func status";
    for (const auto& [bit, value] : bits) {
        for (const ExtendFunctionField& field : kFields) {
            if (static_cast<int>(field.bit) != bit) continue;
            this->*field.member = value;
            LOG(INFO) << field.log_text << value;
        }
    }
}

void CameraZenta::ReadFocus(uvc::UVCCameraController& controller) {
    if (controller.GetAutoFocus(&autoFocusChecked_))
        LOG(INFO) << "init auto_focus_checked_: " << autoFocusChecked_;
    else
        LOG(INFO) << "failed to init auto_focus_checked_";
    if (!autoFocusChecked_) {
        std::int32_t focus = 0;
        if (controller.GetFocus(&focus)) {
            manualFocusValue_ = focus;
            LOG(VERBOSE) << "init manual focus value: " << focus;
        } else {
            LOG(VERBOSE) << "failed to get manual focus from uvc";
        }
    }
    CameraControlInfo range;
    if (controller.GetFocusInfo(&range)) {
        minManualFocusValue_ = range.min;
        maxManualFocusValue_ = range.max;
        LOG(VERBOSE) << "init manual focus range: " << range.min << ", " << range.max;
    } else {
        LOG(VERBOSE) << "failed to get manual focus range from uvc";
    }
}

void CameraZenta::ReadPictureControls(uvc::UVCCameraController& controller) {
    struct PictureControl {
        bool (uvc::UVCCameraController::*read)(CameraControlInfo*);
        double CameraZenta::*value;
        std::pair<std::int32_t, std::int32_t> CameraZenta::*range;
        const char* label;
        const char* failure;
    };
    static const std::array<PictureControl, 4> kControls = {{
        {&uvc::UVCCameraController::GetBrightnessInfo, &CameraZenta::brightness_, &CameraZenta::brightnessRange_,
         "init brightness: ", "failed to get brightness value from uvc"},
        {&uvc::UVCCameraController::GetContrastInfo, &CameraZenta::contrast_, &CameraZenta::contrastRange_,
         "init contrast_: ", "failed to get contrast value from uvc"},
        {&uvc::UVCCameraController::GetSaturationInfo, &CameraZenta::saturation_, &CameraZenta::saturationRange_,
         "init saturation_: ", "failed to get saturation value from uvc"},
        {&uvc::UVCCameraController::GetSharpnessInfo, &CameraZenta::sharpeningLevel_, &CameraZenta::sharpnessRange_,
         "init sharpening_level_: ", "failed to get sharpness value from uvc"},
    }};
    for (const PictureControl& control : kControls) {
        CameraControlInfo info;
        if (!(controller.*control.read)(&info)) {
            LOG(VERBOSE) << control.failure;
            continue;
        }
        this->*control.range = {info.min, info.max};
        this->*control.value = Normalise(info.value, info.min, info.max);
        LOG(INFO) << control.label << this->*control.value << ", cur: " << info.value << ", max: " << info.max
                  << ", min: " << info.min;
    }
}

bool CameraZenta::IsUpgrading() {
    const auto extend = GetExtendController();
    if (!extend) return false;
    DeviceStatus status;
    if (!extend->GetDeviceStatus(&status)) {
        LOG(VERBOSE) << "failed to get device status";
        return false;
    }
    if (status.is_upgrading) {
        LOG(VERBOSE) << "firmware is upgrading";
        return true;
    }
    if (GetUuid().isEmpty()) {
        DeviceInfo info;
        if (!extend->GetDeviceInfo(&info)) {
            LOG(VERBOSE) << "failed to get device info";
            return false;
        }
        SetIdentity(QString::fromStdString(info.uuid), QString::fromStdString(info.firmware_version));
    }
    const QString uuid = GetUuid();
    const QString current = version();
    std::lock_guard<std::mutex> lock(upgradeVersionMutex_);
    const auto it = upgradeVersions_.constFind(uuid);
    if (it == upgradeVersions_.constEnd()) return false;
    const bool changed = current != it.value();
    LOG(VERBOSE) << "version changed : " << changed;
    // Still the firmware it had when the upgrade started.
    return !changed;
}

QString CameraZenta::GetUuid() const {
    std::lock_guard<std::mutex> lock(identityMutex_);
    return uuid_;
}

QString CameraZenta::version() const {
    std::lock_guard<std::mutex> lock(identityMutex_);
    return version_;
}

void CameraZenta::SetIdentity(const QString& uuid, const QString& version) {
    std::lock_guard<std::mutex> lock(identityMutex_);
    uuid_ = uuid;
    version_ = version;
}

void CameraZenta::RefreshUI() {
    LOG(INFO) << "start refresh UI";
    emit aiZoomCheckedChanged();
    emit compostionTypeChanged();
    emit hdrCheckedStateChanged();
    emit mirrorCheckedChanged();
    emit enableAllGesturesChanged();
    emit verticalModeChanged();
    emit manualFocusValueChanged();
    emit autoExposureChanged();
    emit isoChanged();
    emit shutterChanged();
    emit compensationChanged();
    emit whiteBalanceChanged();
    emit whiteBoardModeChanged();
    emit brightnessChanged();
    emit contrastChanged();
    emit saturationChanged();
    emit sharpeningLevelChanged();
    emit enableZoomChanged();
    emit zoomChanged();
    emit enableStartupParamsChanged();
    emit savedPTZCountChanged();
}

int CameraZenta::IsoValue() const { return iso_ >= 0 && iso_ < isoList_.size() ? isoList_[iso_] : 0; }

int CameraZenta::ShutterValue() const {
    return shutter_ >= 0 && shutter_ < shutterList_.size() ? static_cast<int>(shutterList_[shutter_]) : 0;
}

// ---------------------------------------------------------------------------------------
// Upgrade bookkeeping

void CameraZenta::AddReconnectingCamera(const QString& uuid) {
    std::lock_guard<std::mutex> lock(reconnectingMutex_);
    if (!reconnectingCameras_.contains(uuid)) reconnectingCameras_.append(uuid);
}

bool CameraZenta::IsReconnectingCamera(const QString& uuid) {
    std::lock_guard<std::mutex> lock(reconnectingMutex_);
    return reconnectingCameras_.contains(uuid);
}

void CameraZenta::RemoveReconnectingCamera(const QString& uuid) {
    std::lock_guard<std::mutex> lock(reconnectingMutex_);
    reconnectingCameras_.removeAll(uuid);
}

void CameraZenta::AddUpgradeVersion(const QString& uuid, const QString& version) {
    std::lock_guard<std::mutex> lock(upgradeVersionMutex_);
    if (!upgradeVersions_.contains(uuid)) upgradeVersions_.insert(uuid, version);
}

void CameraZenta::RemoveUpgradeVersion(const QString& uuid) {
    std::lock_guard<std::mutex> lock(upgradeVersionMutex_);
    upgradeVersions_.remove(uuid);
}

void CameraZenta::ForgetUpgrade(const QString& uuid) {
    RemoveUpgradeVersion(uuid);
    RemoveReconnectingCamera(uuid);
}

// ---------------------------------------------------------------------------------------
// Firmware-version gates

// Field by field as numbers, so that v1.10.0.0 is newer than v1.3.1.0. Texts with a
// different number of fields, or a field that is no number, are not newer.
bool CameraZenta::IsNewerVersion(QString version, QString threshold) {
    const QStringList mine = VersionFields(version);
    const QStringList theirs = VersionFields(threshold);
    if (mine.size() != theirs.size()) return false;
    for (int i = 0; i < mine.size(); ++i) {
        bool mineOk = false;
        bool theirsOk = false;
        const qulonglong a = mine[i].toULongLong(&mineOk);
        const qulonglong b = theirs[i].toULongLong(&theirsOk);
        if (!mineOk || !theirsOk) return false;
        if (a != b) return a > b;
    }
    return false;
}

bool CameraZenta::supportSetStartupParamsToCamera() {
    return IsNewerVersion(version(), QString::fromLatin1(kStartupParamsVersion));
}

bool CameraZenta::supportAutoTrackingTriggeredByCamera() {
    return IsNewerVersion(version(), QString::fromLatin1(kAutoTrackingByCameraVersion));
}

bool CameraZenta::supportSmartAdjustment() {
    return IsNewerVersion(version(), QString::fromLatin1(kSmartAdjustmentVersion));
}

// Later than 1.1.3.5 build 14; a field that is no number counts as 0.
bool CameraZenta::Support4K30Fps() const {
    static const std::array<qlonglong, 5> kReference = {1, 1, 3, 5, 14};
    const QStringList fields = VersionFields(version());
    if (fields.size() < 5) return false;
    std::array<qlonglong, 5> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = fields[static_cast<int>(i)].toLongLong();
    return numbers > kReference;
}

// ---------------------------------------------------------------------------------------
// Exposure: what Init needs of the image settings

void CameraZenta::setAutoExposure(bool is_auto) {
    if (is_auto == autoExposure_) {
        LOG(INFO) << "auto_exposure_: " << is_auto << ", no difference, return";
        return;
    }
    const auto controller = GetController();
    const auto extend = GetExtendController();
    if (!controller || !extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // Manual exposure starts from the values the automatic exposure is using.
    int isoIndex = 0;
    int shutterIndex = 0;
    if (!is_auto) {
        isoIndex = getIsoFromCamera();
        shutterIndex = getShutterFromCamera();
    }
    if (!extend->EnableAutoExposure(is_auto)) {
        LOG(VERBOSE) << "failed to set auto exposure status";
        return;
    }
    LOG(INFO) << "set auto exposure: " << is_auto;
    bool current = false;
    if (extend->GetAutoExposure(&current))
        LOG(INFO) << "current exposure status: " << current;
    else
        LOG(INFO) << "failed to get exposure status";
    autoExposure_ = is_auto;
    // The tone curve carries the exposure mode; its editor belongs to the GUI thread.
    RunOnOwnThread([this] { InitToneCurve(); });
    if (is_auto) {
        compensation_ = getCompensationFromCamera();
        emit compensationChanged();
    } else {
        setIso(isoIndex);
        setShutter(shutterIndex);
    }
    ArmImageReport();
    emit autoExposureChanged();
}

void CameraZenta::setIso(int v) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (v < 0 || v >= isoList_.size()) {
        LOG(VERBOSE) << "invalid iso";
        return;
    }
    if (!extend->SetIso(isoList_[v])) {
        LOG(VERBOSE) << "failed to set iso";
        return;
    }
    iso_ = v;
    LOG(VERBOSE) << "set iso to " << isoList_[v];
    emit isoChanged();
    ArmImageReport();
}

void CameraZenta::setShutter(int v) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (v < 0 || v >= shutterList_.size()) {
        LOG(VERBOSE) << "invalid shutter";
        return;
    }
    if (!controller->SetShutter(static_cast<std::int32_t>(shutterList_[v]))) {
        LOG(VERBOSE) << "failed to set shutter speed";
        return;
    }
    shutter_ = v;
    LOG(VERBOSE) << "set shutter to " << shutterList_[v];
    emit shutterChanged();
    ArmImageReport();
}

// The camera's EV rounded to a multiple of 0.25, in single precision.
float CameraZenta::getCompensationFromCamera() {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0.0f;
    }
    float ev = 0.0f;
    if (extend->GetExposureCompensation(&ev))
        LOG(INFO) << "get Exposure Compensation from uvc_extend: " << ev;
    else
        LOG(VERBOSE) << "get Exposure Compensation failed!";
    return RoundCompensation(ev);
}

// Works in hundredths offset by 5 EV so that the integer steps stay non-negative over the
// camera's range; single precision, as the panel's values are floats.
float CameraZenta::RoundCompensation(float ev) {
    const float scaled = (ev + 5.0f) * 100.0f;
    const int n = static_cast<int>(scaled);
    const int q = n / 25;
    const int r = n - 25 * q;
    const int m = r > 12 ? 25 * (q + 1) : 25 * q;
    return static_cast<float>(m) / 100.0f - 5.0f;
}

// Index of the offered ISO nearest to the camera's; a failed read counts as the highest ISO.
int CameraZenta::getIsoFromCamera() {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0;
    }
    int value = isoList_.last();
    std::int16_t iso = 0;
    if (extend->GetIso(&iso)) {
        value = static_cast<std::uint16_t>(iso);
        LOG(INFO) << "get iso from uvc_extend: " << value;
    } else {
        LOG(VERBOSE) << "failed to get iso from uvc_extend";
    }
    return NearestIndex(isoList_, value);
}

// Index of the offered shutter speed nearest to the camera's; a failed read counts as the slowest.
int CameraZenta::getShutterFromCamera() {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0;
    }
    std::int32_t value = shutterList_.isEmpty() ? 0 : static_cast<std::int32_t>(shutterList_.last());
    if (controller->GetShutter(&value))
        LOG(INFO) << "get shutter from uvc_extend: " << value;
    else
        LOG(VERBOSE) << "failed to get shutter speed from uvc_extend";
    return NearestIndex(shutterList_, value);
}

// Opens a three-second window that folds later image changes into one report.
void CameraZenta::ArmImageReport() {
    if (!inited_ || resetInProgress_ || !imageReportTimer_ || imageReportTimer_->isActive()) return;
    imageReportTimer_->start();
}

void CameraZenta::ReportZoomTimeout() {
    const std::string reason = zoomReportTimer_->property("reason").toString().toStdString();
    const int startValue = zoomReportTimer_->property("start_value").toInt();
    DataReporter::Instance()->ReportZoomEvent(reason, startValue, zoomInfo_.value);
}

// ---------------------------------------------------------------------------------------
// Monitor worker

std::shared_ptr<CameraMonitor> CameraZenta::Monitor() const {
    std::lock_guard<std::mutex> lock(monitorMutex_);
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
    ConnectMonitor(owner);
    // Started before anyone can reach it, so a stop never finds a thread yet to start.
    owner->Start();
    std::shared_ptr<CameraMonitorOwner> replaced;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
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
        if (const auto stopped = weak.lock()) TeardownMonitor(stopped);
    });
    connect(owner->thread(), &QThread::finished, monitor, [this, monitor] { ReleaseMonitor(monitor); });
}

// Ends the worker's thread and waits for it: on the model's thread after a stop that does
// not wait, on the stopping thread otherwise. Every caller returns only once the thread
// has finished; the worker itself goes with the last reference to its owner.
void CameraZenta::TeardownMonitor(const std::shared_ptr<CameraMonitorOwner>& owner) {
    const bool first = owner->ClaimTeardown();
    if (first) {
        disconnect(owner->monitor(), nullptr, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(monitorMutex_);
            if (monitorOwner_ == owner) monitorOwner_.reset();
        }
        LOG(INFO) << "enter finish monitor thread";
        LOG(INFO) << "start waiting for thread finished!";
    }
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

void CameraZenta::StopMonitor(bool notify) {
    std::shared_ptr<CameraMonitorOwner> owner;
    {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        owner = monitorOwner_;
    }
    // Only a live worker gets the request, and only once; the owner waits until it has run.
    if (owner && owner->RequestStop()) {
        std::lock_guard<std::mutex> lock(monitorMutex_);
        if (monitorOwner_ == owner) monitorReleased_ = false;
    }
    LOG(INFO) << "monitor_released_: " << 1 << ", " << monitorReleased_.load() << ", " << notify;
    // Ended here rather than by the teardown queued to this object's thread, which may be
    // busy or be this very thread: waiting for it could never end.
    if (!notify && owner) TeardownMonitor(owner);
    LOG(INFO) << "monitor released " << 1 << ", " << monitorReleased_.load() << ", " << notify;
    if (notify) {
        LOG(VERBOSE) << "emit monitorTimersStopped";
        emit monitorTimersStopped();
    }
}

void CameraZenta::OnZoomFromCamera(double x) {
    const double before = zoom();
    if (x == before || !std::isfinite(x)) return;
    zoomInfo_.value = static_cast<std::int32_t>(ZoomUnits(zoomInfo_, x));
    emit zoomChanged();
    const int selected = ptzPositionManager_->curItem();
    if (selected != -1 && std::abs(zoomInfo_.value - ptzPositionManager_->At(selected).zoom) > 3 &&
        !PresetKeepsItsZoom(videoMode_, aiZoomChecked_))
        DeselectPreset();
    ArmZoomReport("gesture", ZoomUnits(zoomInfo_, before));
}

// ---------------------------------------------------------------------------------------
// Pan, tilt, zoom and roll

void CameraZenta::DeselectPreset() {
    if (ptzPositionManager_->curItem() != -1) ptzPositionManager_->setCurItem(-1);
}

// Folds a burst of zoom changes into one report, from the zoom before the first change.
void CameraZenta::ArmZoomReport(const char* reason, double start_value) {
    if (!zoomReportTimer_ || zoomReportTimer_->isActive()) return;
    zoomReportTimer_->setProperty("reason", QString::fromLatin1(reason));
    zoomReportTimer_->setProperty("start_value", start_value);
    zoomReportTimer_->start();
}

void CameraZenta::movePanTilt(double pan_speed, double tilt_speed) {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    pan_speed = QuantiseSpeed(pan_speed);
    tilt_speed = QuantiseSpeed(tilt_speed);
    const qint64 now = GetCameraTiming().now();
    if (lastDirectMove_ == kNever) lastDirectMove_ = now;
    if (now - lastDirectMove_ <= kThrottleMs) {
        panTiltDeferTimer_->stop();
        panTiltDeferTimer_->setProperty("pan_speed", pan_speed);
        panTiltDeferTimer_->setProperty("tilt_speed", tilt_speed);
        panTiltDeferTimer_->start();
    } else {
        lastDirectMove_ = now;
        panTiltDeferTimer_->stop();
        monitor->MovePanTilt(pan_speed, tilt_speed);
    }
    DeselectPreset();
}

void CameraZenta::OnPanTiltDeferTimeout() {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    monitor->MovePanTilt(panTiltDeferTimer_->property("pan_speed").toDouble(),
                         panTiltDeferTimer_->property("tilt_speed").toDouble());
}

void CameraZenta::addPanTilt(double pan, double tilt) {
    const auto monitor = Monitor();
    if (!GetExtendController() || !monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // One try on the worker; OnPanTiltNudged starts the stop once the camera took it.
    monitor->NudgePanTilt(pan, tilt);
    DeselectPreset();
}

void CameraZenta::OnPanTiltNudged(bool ok) {
    if (ok)
        stopMoveTimer_->start();
    else
        LOG(VERBOSE) << "failed to add pan tilt";
}

void CameraZenta::OnStopMoveTimeout() {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    monitor->MovePanTilt(0, 0);
}

void CameraZenta::dragMovePanTilt(double pan_offset, double tilt_offset) {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    pan_offset = ClampDragValue(pan_offset);
    tilt_offset = ClampDragValue(tilt_offset);
    const qint64 now = GetCameraTiming().now();
    const bool moving = std::fabs(pan_offset) > kDragDeadZone || std::fabs(tilt_offset) > kDragDeadZone;
    if (moving && now - lastDragMove_ < kThrottleMs) return;
    lastDragMove_ = now;
    if (mirrorChecked_) pan_offset = -pan_offset;
    if (pan_offset == lastDragPan_ && tilt_offset == lastDragTilt_) return;
    monitor->AddPanTilt(pan_offset, tilt_offset);
    lastDragPan_ = pan_offset;
    lastDragTilt_ = tilt_offset;
    DeselectPreset();
}

// A diagonal drag slows down in steps before the stop.
void CameraZenta::dragDropTransition() {
    const auto monitor = Monitor();
    if (!monitor) return;
    while (lastDragPan_ * lastDragTilt_ != 0) {
        lastDragPan_ = std::trunc(lastDragPan_ / 1.5);
        lastDragTilt_ = std::trunc(lastDragTilt_ / 1.5);
        monitor->AddPanTilt(lastDragPan_, lastDragTilt_);
    }
    lastDragPan_ = 0;
    lastDragTilt_ = 0;
    monitor->AddPanTilt(0, 0);
}

void CameraZenta::ApplyZoom(CameraMonitor& monitor, double zoom) {
    zoomInfo_.value = static_cast<std::int32_t>(ZoomUnits(zoomInfo_, zoom));
    // In this model's units: after SetMaxZoom they differ from the worker's full range.
    monitor.SetZoomValue(zoomInfo_.value);
    emit zoomChanged();
}

void CameraZenta::setZoom(double zoom) {
    const double before = this->zoom();
    if (zoom == before) {
        LOG(INFO) << "zoom: " << zoom << ", needn`t change";
        return;
    }
    if (!std::isfinite(zoom)) {
        LOG(WARNING) << "invalid zoom: " << zoom;
        return;
    }
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    ArmZoomReport("app", ZoomUnits(zoomInfo_, before));
    const qint64 now = GetCameraTiming().now();
    if (now - lastDirectZoom_ <= kThrottleMs) {
        zoomDeferTimer_->setProperty("zoom", zoom);
        zoomDeferTimer_->start();
        return;
    }
    lastDirectZoom_ = now;
    zoomDeferTimer_->stop();
    ApplyZoom(*monitor, zoom);
    const int selected = ptzPositionManager_->curItem();
    if (selected != -1 && ptzPositionManager_->At(selected).zoom != zoomInfo_.value &&
        !PresetKeepsItsZoom(videoMode_, aiZoomChecked_))
        DeselectPreset();
}

void CameraZenta::OnZoomDeferTimeout() {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    ApplyZoom(*monitor, zoomDeferTimer_->property("zoom").toDouble());
}

void CameraZenta::addZoom(double add_v) {
    const double target = std::min(zoom() + add_v, 1.0);
    setZoom(target);
    // Also when nothing changed, so the wheel at the end still reports.
    ArmZoomReport("app", ZoomUnits(zoomInfo_, target));
    DeselectPreset();
}

void CameraZenta::reduceZoom(double reduce_v) {
    const double target = std::max(zoom() - reduce_v, 0.0);
    setZoom(target);
    ArmZoomReport("app", ZoomUnits(zoomInfo_, target));
    DeselectPreset();
}

// Keeps the normalised zoom; only its meaning in camera units changes.
void CameraZenta::SetMaxZoom(int max) {
    if (max == zoomInfo_.max) return;
    const double oldRange = static_cast<double>(zoomInfo_.max) - zoomInfo_.min;
    const double newRange = static_cast<double>(max) - zoomInfo_.min;
    if (oldRange == 0)
        zoomInfo_.value = zoomInfo_.min;
    else
        zoomInfo_.value = static_cast<std::int32_t>((zoomInfo_.value - zoomInfo_.min) / oldRange * newRange + zoomInfo_.min);
    zoomInfo_.max = max;
    emit zoomChanged();
}

void CameraZenta::resetPTZ() {
    LOG(VERBOSE) << "reset ptz clicked";
    const auto extend = GetExtendController();
    const auto monitor = Monitor();
    if (!extend || !monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    const auto mode = static_cast<VideoMode>(videoMode_);
    if (mode == VideoMode::AutoComposition || mode == VideoMode::Track) {
        // The rest follows in OnCenterBiasReset, once the worker has the camera's answer.
        monitor->ResetCenterBias();
        return;
    }
    if (mode == VideoMode::Overhead || mode == VideoMode::DeskView) {
        monitor->ResetModePtz(mode);
        return;
    }
    monitor->ResetPtz();
    zoomInfo_.value = zoomInfo_.min;
    emit zoomChanged();
    LOG(VERBOSE) << "reset ptz";
    FinishResetPtz();
}

void CameraZenta::OnCenterBiasReset(bool ok) {
    if (ok)
        LOG(VERBOSE) << "reset bias to (0, 0)";
    else
        LOG(VERBOSE) << "reset bias failed";
    if (!aiZoomChecked_) setZoom(0);
    FinishResetPtz();
}

void CameraZenta::OnModePtzReset(VideoMode mode, bool read, bool written) {
    if (!read) {
        LOG(VERBOSE) << "failed to get video mode";
        return;
    }
    LOG(INFO) << "reset ptz of deskview";
    if (!written) {
        LOG(VERBOSE) << "failed to set video mode: " << static_cast<int>(mode);
        return;
    }
    FinishResetPtz();
}

void CameraZenta::FinishResetPtz() {
    DeselectPreset();
    DataReporter::Instance()->ReportResetPTZEvent();
}

// ---------------------------------------------------------------------------------------
// Tone curve

void CameraZenta::InitToneCurve() { SplineManager::Instance()->InitSpline(); }

// ---------------------------------------------------------------------------------------
// Image settings

namespace {

// Rows of SetPictureControl.
constexpr int kBrightnessRow = 0, kContrastRow = 1, kSaturationRow = 2, kSharpnessRow = 3;
// The exposure compensation the panel offers, in EV either way.
constexpr float kMaxCompensation = 3.0f;

// The camera's code for an anti-flicker choice: automatic is 3, 50 and 60 Hz keep their numbers.
std::int32_t PowerLineCode(int antiFlash) { return antiFlash == 0 ? 3 : antiFlash; }

}  // namespace

void CameraZenta::SetPictureControl(int row, double value) {
    struct Row {
        double CameraZenta::*cache;
        std::pair<std::int32_t, std::int32_t> CameraZenta::*range;
        bool (*send)(uvc::UVCCameraController&, std::int32_t);
        void (CameraZenta::*changed)();
        const char* name;
    };
    static const std::array<Row, 4> kRows = {{
        {&CameraZenta::brightness_, &CameraZenta::brightnessRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetBrightness(static_cast<std::int16_t>(v)); },
         &CameraZenta::brightnessChanged, "brightness"},
        {&CameraZenta::contrast_, &CameraZenta::contrastRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetContrast(static_cast<std::uint16_t>(v)); },
         &CameraZenta::contrastChanged, "contrast"},
        {&CameraZenta::saturation_, &CameraZenta::saturationRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetSaturation(static_cast<std::uint16_t>(v)); },
         &CameraZenta::saturationChanged, "saturation"},
        {&CameraZenta::sharpeningLevel_, &CameraZenta::sharpnessRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetSharpness(static_cast<std::uint16_t>(v)); },
         &CameraZenta::sharpeningLevelChanged, "sharpening_level"},
    }};
    const Row& control = kRows.at(static_cast<size_t>(row));
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (value == this->*control.cache) {
        LOG(INFO) << control.name << ": " << value << " needn`t change";
        return;
    }
    // QML can send these; turned into a device value they would be undefined or wrap.
    if (!std::isfinite(value) || value < 0.0 || value > 1.0) {
        LOG(WARNING) << "invalid " << control.name << ": " << value;
        LOG(VERBOSE) << "failed to set " << control.name << ": " << StringPrintf("%f", value);
        return;
    }
    const auto& range = this->*control.range;
    const auto device = static_cast<std::int32_t>(value * (range.second - range.first) + range.first);
    if (!control.send(*controller, device)) {
        LOG(VERBOSE) << "failed to set " << control.name << ": " << StringPrintf("%f", value);
        return;
    }
    this->*control.cache = value;
    LOG(VERBOSE) << "set " << control.name << " to " << value;
    emit(this->*control.changed)();
    ArmImageReport();
}

void CameraZenta::setBrightness(double v) { SetPictureControl(kBrightnessRow, v); }
void CameraZenta::setContrast(double v) { SetPictureControl(kContrastRow, v); }
void CameraZenta::setSaturation(double v) { SetPictureControl(kSaturationRow, v); }
void CameraZenta::setSharpeningLevel(double v) { SetPictureControl(kSharpnessRow, v); }

void CameraZenta::addBrightness(double add_v) { setBrightness(std::min(1.0, brightness_ + add_v)); }
void CameraZenta::reduceBrightness(double reduce_v) { setBrightness(std::max(0.0, brightness_ - reduce_v)); }
void CameraZenta::addContrast(double add_v) { setContrast(std::min(1.0, contrast_ + add_v)); }
void CameraZenta::reduceContrast(double reduce_v) { setContrast(std::max(0.0, contrast_ - reduce_v)); }
void CameraZenta::addSaturation(double add_v) { setSaturation(std::min(1.0, saturation_ + add_v)); }
void CameraZenta::reduceSaturation(double reduce_v) { setSaturation(std::max(0.0, saturation_ - reduce_v)); }
void CameraZenta::addSharpness(double add_v) { setSharpeningLevel(std::min(1.0, sharpeningLevel_ + add_v)); }
void CameraZenta::reduceSharpness(double reduce_v) { setSharpeningLevel(std::max(0.0, sharpeningLevel_ - reduce_v)); }

// Steps of 0.25 EV: a difference of 0.1 or less is the value the panel already shows.
void CameraZenta::setCompensation(float v) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (std::fabs(v - compensation_) <= 0.1f) {
        LOG(INFO) << "compensation: " << v << ", needn`t change";
        return;
    }
    if (!std::isfinite(v) || std::fabs(v) > kMaxCompensation) {
        LOG(WARNING) << "invalid compensation: " << v;
        LOG(VERBOSE) << "failed to set compensation";
        return;
    }
    if (!extend->SetExposureCompensation(v)) {
        LOG(VERBOSE) << "failed to set compensation";
        return;
    }
    compensation_ = v;
    LOG(VERBOSE) << "set compensation: " << v;
    emit compensationChanged();
    ArmImageReport();
}

void CameraZenta::setWhiteBalance(int v) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (v < whiteBalanceRange_.first || v > whiteBalanceRange_.second) {
        // The signal sends the slider back to the cached value; nothing changed to report.
        LOG(VERBOSE) << "invalid white balance value: " << v;
        emit whiteBalanceChanged();
        return;
    }
    if (!controller->SetWhiteBalance(static_cast<std::uint16_t>(v))) {
        LOG(VERBOSE) << "failed to set white balance: " << StringPrintf("%f", static_cast<double>(v));
        return;
    }
    whiteBalance_ = v;
    LOG(VERBOSE) << "set white balance to " << v;
    emit whiteBalanceChanged();
    ArmImageReport();
}

void CameraZenta::setAutoWhiteBalance(bool is_auto) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (!controller->EnableAutoWhiteBalance(is_auto)) {
        LOG(VERBOSE) << "failed to set white balance mode";
        return;
    }
    autoWhiteBalance_ = is_auto;
    if (!is_auto) {
        // Manual starts from the temperature the camera chose; the slider moves in steps of 50.
        std::uint16_t temperature = 0;
        if (controller->GetWhiteBalanceValue(&temperature)) {
            LOG(INFO) << "get white balance value fro uvc: " << temperature;
            whiteBalance_ = temperature / 50 * 50;
            emit whiteBalanceChanged();
        } else {
            // The camera took the mode all the same, so the panel must show it.
            LOG(VERBOSE) << "failed to get white balance";
        }
    }
    emit autoWhiteBalanceChanged();
    LOG(VERBOSE) << "set auto white balance " << is_auto;
    ArmImageReport();
}

void CameraZenta::setHdrChecked(bool checked) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (checked == hdrChecked_) return;
    if (!extend->EnableExtendFuncWork(static_cast<int>(ExtendFunc::Hdr), checked)) {
        LOG(VERBOSE) << "failed to set HDR: " << checked;
        return;
    }
    hdrChecked_ = checked;
    LOG(VERBOSE) << "set HDR: " << checked;
    emit hdrCheckedStateChanged();
    ReportCameraChange();
    if (checked) {
        // HDR runs on automatic exposure at 0 EV; the camera needs no command for that.
        autoExposure_ = true;
        compensation_ = 0.0f;
        emit autoExposureChanged();
        emit compensationChanged();
        return;
    }
    bool autoExposure = false;
    if (extend->GetAutoExposure(&autoExposure)) {
        LOG(INFO) << "get exposure status from uvc_extend: " << autoExposure;
        autoExposure_ = autoExposure;
        emit autoExposureChanged();
    } else {
        LOG(INFO) << "failed to get exposure status";
    }
    if (autoExposure_) {
        compensation_ = getCompensationFromCamera();
        emit compensationChanged();
    } else {
        iso_ = getIsoFromCamera();
        shutter_ = getShutterFromCamera();
        emit isoChanged();
        emit shutterChanged();
    }
}

void CameraZenta::setAntiFlash(int type) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (type == antiFlash_) return;
    const std::int32_t code = PowerLineCode(type);
    if (!controller->SetPowerLineFrequency(code)) {
        LOG(VERBOSE) << "failed to set power line frequency: " << type;
        return;
    }
    antiFlash_ = type;
    LOG(VERBOSE) << "set power line frequency: " << code;
    emit antiFlashChanged();
    ReportCameraChange();
}

void CameraZenta::setAutoFocusChecked(bool checked) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (checked == autoFocusChecked_) return;
    if (!controller->EnableAutoFocus(checked)) {
        LOG(VERBOSE) << "failed to set AF: " << checked;
        return;
    }
    autoFocusChecked_ = checked;
    LOG(VERBOSE) << "set AF: " << checked;
    emit autoFocusCheckStateChanged();
    if (checked) return;
    std::int32_t focus = 0;
    if (!controller->GetFocus(&focus)) {
        LOG(VERBOSE) << "failed to get manual focus from uvc";
        return;
    }
    LOG(VERBOSE) << "get manual focus value from uvc: " << focus;
    if (focus == manualFocusValue_) return;
    manualFocusValue_ = focus;
    emit manualFocusValueChanged();
}

void CameraZenta::setManualFocusValue(long value) {
    if (value == manualFocusValue_) return;
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (!controller->SetFocus(static_cast<std::int32_t>(value))) {
        LOG(VERBOSE) << "failed to set Manual focus value: " << value;
        return;
    }
    manualFocusValue_ = static_cast<std::int32_t>(value);
    LOG(VERBOSE) << "set Manual Focus: " << value;
    emit manualFocusValueChanged();
}

// One report for the whole reset, flagged as such; the setters it runs report nothing.
void CameraZenta::resetImageSettings() {
    LOG(VERBOSE) << "RESET ImageSettings";
    resetInProgress_ = true;
    setAutoWhiteBalance(true);
    setAutoExposure(true);
    setCompensation(0.0f);
    setBrightness(0.5);
    setContrast(0.5);
    setSaturation(0.5);
    setSharpeningLevel(0.5);
    SplineManager::Instance()->resetControlPoint();
    DataReporter::Instance()->ReportAdjustImageEvent(true);
    resetInProgress_ = false;
}

// ---------------------------------------------------------------------------------------
// Camera feature switches

namespace {

using ExtendBitCommand = std::function<bool(uvc::UVCCameraExtendController&)>;

ExtendBitCommand ExtendBit(ExtendFunc bit, bool on) {
    return [bit, on](uvc::UVCCameraExtendController& extend) {
        return extend.EnableExtendFuncWork(static_cast<int>(bit), on);
    };
}

ExtendBitCommand GestureBit(GestureType bit, bool on) {
    return [bit, on](uvc::UVCCameraExtendController& extend) {
        return extend.EnableGestureWork(static_cast<int>(bit), on);
    };
}

}  // namespace

// Texts that end in ": " carry the value that was refused.
template <class T>
bool CameraZenta::SendExtendSetting(T* cache, T value, const ExtendCommand& send, const char* failure) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    if (value == *cache) return false;
    if (!send(*extend)) {
        const std::string text(failure);
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ": ") == 0)
            LOG(VERBOSE) << text << value;
        else
            LOG(VERBOSE) << text;
        return false;
    }
    *cache = value;
    return true;
}

template <class T>
void CameraZenta::ApplyExtendSetting(T* cache, T value, const ExtendCommand& send, const SettingTexts& texts,
                                     void (CameraZenta::*changed)()) {
    if (!SendExtendSetting(cache, value, send, texts.failure)) return;
    if (texts.info)
        LOG(INFO) << texts.success << value;
    else
        LOG(VERBOSE) << texts.success << value;
    emit(this->*changed)();
    if (texts.report) ReportCameraChange();
}

void CameraZenta::ReportCameraChange() {
    if (!resetInProgress_) DataReporter::Instance()->ReportAdjustCameraEvent(false);
}

void CameraZenta::setAiZoomChecked(bool v) {
    if (!SendExtendSetting(&aiZoomChecked_, v, ExtendBit(ExtendFunc::AiZoom, v), "failed to set ai zoom: ")) return;
    LOG(VERBOSE) << "set ai zoom: " << v;
    if (v) {
        // AI zoom frames by the camera's composition style; head when it cannot be read.
        int style = 1;
        const auto extend = GetExtendController();
        if (extend && extend->GetCompositionStyle(&style)) LOG(VERBOSE) << "get composition style from uvc_extend: " << style;
        compostionType_ = style;
        emit compostionTypeChanged();
    }
    emit aiZoomCheckedChanged();
    ReportCameraChange();
}

void CameraZenta::setCompostionType(int type) {
    ApplyExtendSetting(&compostionType_, type, [type](auto& e) { return e.SetCompositionStyle(type); },
                       {"set composition style: ", "failed to set compostion type: "}, &CameraZenta::compostionTypeChanged);
}

void CameraZenta::setMirrorChecked(bool v) {
    ApplyExtendSetting(&mirrorChecked_, v, ExtendBit(ExtendFunc::Mirror, v), {"set mirror: ", "failed to set mirror: "},
                       &CameraZenta::mirrorCheckedChanged);
}

void CameraZenta::setAutoTrackingEnabled(bool v) {
    ApplyExtendSetting(&enableAutoTracking_, v, ExtendBit(ExtendFunc::AutoTracking, v),
                       {"set enable_auto_tracking: ", "failed to set enable_auto_tracking: "},
                       &CameraZenta::enableAutoTrackingChanged);
}

void CameraZenta::setSingleTapTrackingEnabled(bool v) {
    ApplyExtendSetting(&enableSingleTapTracking_, v, ExtendBit(ExtendFunc::SingleTapTracking, v),
                       {"set enable_single_tap_tracking: ", "failed to set enable_single_tap_tracking: "},
                       &CameraZenta::enableSingleTapTrackingChanged);
}

// Firmware before the gate has no such bit. Turning it off there only updates the switch;
// turning it on there, or without a camera to send it to, is refused so the switch never
// shows a feature the camera does not run.
void CameraZenta::setSmartAdjustmentChecked(bool v) {
    if (v == smartAdjustmentChecked_) return;
    const auto extend = GetExtendController();
    if (extend && supportSmartAdjustment()) {
        if (!extend->EnableExtendFuncWork(static_cast<int>(ExtendFunc::SmartAdjustment), v)) {
            LOG(VERBOSE) << "failed to set smart Adjustment: " << v;
            return;
        }
        LOG(VERBOSE) << "set smart Adjustment: " << v;
    } else if (v) {
        LOG(WARNING) << "smart adjustment needs firmware later than " << kSmartAdjustmentVersion << ", refused";
        return;
    }
    smartAdjustmentChecked_ = v;
    emit smartAdjustmentCheckStateChanged();
    ReportCameraChange();
}

void CameraZenta::setStartupParamsEnabled(bool enable) {
    ApplyExtendSetting(&enableStartupParams_, enable, ExtendBit(ExtendFunc::StartupParams, enable),
                       {"set startup params enabled: ", "failed to set startup params: ", true, false},
                       &CameraZenta::enableStartupParamsChanged);
}

void CameraZenta::setVerticalModeEnabled(bool v) {
    if (v == enableVerticalMode_) return;
    ApplyExtendSetting(&enableVerticalMode_, v, [v](auto& e) { return e.EnableVerticalMode(v); },
                       {"set vertical mode: ", "failed to set vertical mode!", true}, &CameraZenta::verticalModeChanged);
}

void CameraZenta::setTrackingSpeed(int speed) {
    ApplyExtendSetting(&trackingSpeed_, speed, [speed](auto& e) { return e.SetTrackingSpeed(speed); },
                       {"set tracking speed: ", "failed to set tracking speed: "}, &CameraZenta::trackingSpeedChanged);
}

void CameraZenta::enableGestures(bool enable) {
    ApplyExtendSetting(&enableAllGestures_, enable, [enable](auto& e) { return e.EnableAllGestures(enable); },
                       {"set enable all gestures: ", "fail]ed to set enable all gestures status: "},
                       &CameraZenta::enableAllGesturesChanged);
}

// Nothing on the camera answers to the OK gesture.
void CameraZenta::setUseGestureOK(bool) {}

// The property's write is the full setter, so the switch shows what the camera runs.
void CameraZenta::setEnableAllGestures(bool is_use) { enableGestures(is_use); }

void CameraZenta::setUseGesturePalm(bool is_use) {
    ApplyExtendSetting(&useGesturePalm_, is_use, GestureBit(GestureType::Palm, is_use),
                       {"set gesture Palm to ", "failed to set gesture Palm"}, &CameraZenta::useGesturePalmChanged);
}

void CameraZenta::setUseGestureL(bool is_use) {
    ApplyExtendSetting(&useGestureL_, is_use, GestureBit(GestureType::L, is_use),
                       {"set gesture L to ", "failed to set gesture L"}, &CameraZenta::useGestureLChanged);
}

void CameraZenta::setUseGestureV(bool is_use) {
    ApplyExtendSetting(&useGestureV_, is_use, GestureBit(GestureType::V, is_use),
                       {"set gesture V to ", "failed to set gesture V"}, &CameraZenta::useGestureVChanged);
}

void CameraZenta::setAudioDenoise(bool is_use) {
    // Logged after the signal, unlike the other switches.
    const auto send = [is_use](uvc::UVCCameraExtendController& e) { return e.EnableAudioDenoise(is_use); };
    if (!SendExtendSetting(&audioDenoise_, is_use, ExtendCommand(send), "failed to set audio denoise: ")) return;
    emit audioDenoiseChanged();
    LOG(VERBOSE) << "change audio denoise : " << is_use;
}

// Each step goes through its own setter; a refused one is logged there and the reset goes on.
void CameraZenta::resetCameraSettings() {
    LOG(VERBOSE) << "RESET CameraSettings";
    CameraPreviewer::Instance()->closePreview();
    resetImageSettings();
    resetInProgress_ = true;
    enableGestures(true);
    setUseGesturePalm(true);
    setUseGestureL(true);
    setUseGestureV(true);
    setAiZoomChecked(false);
    setTrackingSpeed(1);
    setAntiFlash(0);
    setAudioDenoise(true);
    setCompostionType(1);
    setHdrChecked(false);
    setMirrorChecked(false);
    setSmartAdjustmentChecked(false);
    setVerticalModeEnabled(false);
    // The factory state has no presets: the list and the current camera's file are emptied.
    ptzPositionManager_->Clear();
    emit savedPTZCountChanged();
    JsonHelper::Instance()->Serialize();
    CameraPreviewer::Instance()->resetPreviewer();
    DataReporter::Instance()->ReportAdjustCameraEvent(true);
    resetInProgress_ = false;
}

// ---------------------------------------------------------------------------------------
// AI modes and tracking

namespace {

constexpr int kTrackRetries = 10;
// A second tracking request needs more than this since the last one made by selectRect.
constexpr std::int64_t kSelectGuardMs = 500;
constexpr int kWhiteboardBytes = 36;
// Indexes of enterVideoModeFailed, not video modes.
constexpr int kWhiteboardFailure = 1, kDeskViewFailure = 2;

bool IsTrackingMode(int mode) {
    return mode == static_cast<int>(VideoMode::AutoComposition) || mode == static_cast<int>(VideoMode::Track);
}

// QML may still hold the raw pointers of a list it has not re-read yet, so a rectangle
// outlives its list until the event loop comes round again.
std::shared_ptr<DetectedRect> MakeRect(float x, float y, float w, float h) {
    return std::shared_ptr<DetectedRect>(new DetectedRect(x, y, w, h), [](DetectedRect* rect) { rect->deleteLater(); });
}

}  // namespace

void CameraZenta::SetSelectingPerson(bool selecting) {
    if (selectingPerson_ == selecting) return;
    selectingPerson_ = selecting;
    emit selectingPersonChanged();
}

// The Normal step on the way to another mode is part of the user's request: its trigger
// stays for the change that follows.
void CameraZenta::SetNormalModeKeepingTrigger() {
    const TriggerType trigger = triggerType_;
    setVideoModeToCamera(VideoMode::Normal);
    triggerType_ = trigger;
}

void CameraZenta::autoTrackClicked(TriggerType reason) {
    LOG(INFO) << "auto track clicked";
    triggerType_ = reason;
    trackRequest_ = videoMode_ != static_cast<int>(VideoMode::AutoComposition) ? 1 : 0;
    const auto extend = GetExtendController();
    DeviceStatus status;
    if (!extend || !extend->GetDeviceStatus(&status)) {
        LOG(VERBOSE) << "uvc transmission failed! Ready to exit track mode";
        exitTrackingMode();
    } else if (status.flag2) {
        trackRetryCount_ = kTrackRetries;
        handleVideoModeChangeEvent();
    } else {
        LOG(WARNING) << "preview is closed! Waiting for opening...";
        // A wait under way keeps its count.
        if (!modeRetryTimer_->isActive()) {
            trackRetryCount_ = kTrackRetries;
            modeRetryTimer_->start();
        }
    }
    DeselectPreset();
}

void CameraZenta::handleVideoModeChangeEvent() {
    if (trackRetryCount_ <= 0) {
        modeRetryTimer_->stop();
        return;
    }
    --trackRetryCount_;
    LOG(INFO) << "remaining times: " << trackRetryCount_;
    const CameraPreviewer::PreviewState preview = CameraPreviewer::Instance()->state();
    const auto extend = GetExtendController();
    DeviceStatus status;
    if (!extend || !extend->GetDeviceStatus(&status)) {
        LOG(VERBOSE) << "uvc transmission failed!";
        return;
    }
    if (!status.flag2 || preview == CameraPreviewer::PreviewNull) {
        LOG(WARNING) << "preview is closed! Waiting for opening...";
        return;
    }
    if (trackRequest_ == 1) {
        if (videoMode_ >= static_cast<int>(VideoMode::Track)) {
            LOG(INFO) << "exit from video mode: " << videoMode_ << ", then enter tracking mode";
            SetNormalModeKeepingTrigger();
        }
        // A second click while the user picks a person cancels.
        if (selectingPerson_)
            exitTrackingMode();
        else
            readyAutoTrack();
    } else {
        exitTrackingMode();
    }
    modeRetryTimer_->stop();
    LOG(INFO) << "handleVideoModeChangeEvent finished";
}

void CameraZenta::readyAutoTrack() {
    const auto monitor = Monitor();
    LOG(INFO) << "ready auto track";
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    monitor->SetCheckTrack(true);
    gettingTrackObjs_ = true;
}

void CameraZenta::exitTrackingMode() {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    monitor->SetCheckTrack(false);
    gettingTrackObjs_ = false;
    setVideoModeToCamera(VideoMode::Normal);
    LOG(VERBOSE) << "exit track mode";
    SetSelectingPerson(false);
    trackRequest_ = 0;
}

void CameraZenta::stopSelecting() {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    SetSelectingPerson(false);
    monitor->SetCheckTrack(false);
    gettingTrackObjs_ = false;
}

void CameraZenta::OnTrackObjects(const std::vector<UVCRect>& persons) {
    rects_.clear();
    if (IsTrackingMode(videoMode_)) {
        emit rectsChanged();
        return;
    }
    if (Develop::Instance()->printParamsFromCamera()) LOG(INFO) << "get head Rects size: " << persons.size();
    if (persons.size() == 1 && !selectingPerson_) {
        const UVCRect& person = persons.front();
        rects_.append(MakeRect(person.x, person.y, person.w, person.h));
        selectRect(person.x + person.w * 0.5f, person.y + person.h * 0.5f);
    } else if (!persons.empty()) {
        SetSelectingPerson(true);
        for (const UVCRect& person : persons) rects_.append(MakeRect(person.x, person.y, person.w, person.h));
    }
    emit rectsChanged();
}

void CameraZenta::selectRect(float x, float y) {
    const auto monitor = Monitor();
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (videoMode_ != static_cast<int>(VideoMode::AutoComposition)) {
        const float point[2] = {x, y};
        if (!extend->SetTrackTarget(point)) {
            LOG(VERBOSE) << "cur video mode: " << videoMode_ << ", failed to select obj";
        } else {
            LOG(VERBOSE) << "set obj finished!";
            // Without frames the poll goes on until the camera reports a tracking mode.
            if (CameraPreviewer::Instance()->state() == CameraPreviewer::Previewing && monitor) {
                monitor->SetCheckTrack(false);
                gettingTrackObjs_ = false;
            }
            const std::int64_t now = GetCameraTiming().now();
            const bool guardPassed = !lastSelectTimeMs_ || now - *lastSelectTimeMs_ > kSelectGuardMs;
            if (trackRequest_ == 1 && trackRequest_ != videoMode_ && guardPassed) {
                setVideoModeToCamera(static_cast<VideoMode>(trackRequest_));
                lastSelectTimeMs_ = now;
            }
        }
    }
    SetSelectingPerson(false);
}

void CameraZenta::setVideoModeToCamera(VideoMode mode, std::vector<uint8_t> whiteborad_extenddata) {
    const auto monitor = Monitor();
    const auto extend = GetExtendController();
    if (!extend || !monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // The poll would otherwise report the old mode while the new one is on its way.
    monitor->SetCheckVideoMode(false);
    if (static_cast<int>(mode) != videoMode_) {
        VideoModeInfo info = CameraMonitor::EmptyModeInfo();
        info.whiteboard_extenddata = whiteborad_extenddata.empty() ? std::vector<uint8_t>(kWhiteboardBytes, 0)
                                                                   : std::move(whiteborad_extenddata);
        if (!extend->SetVideoMode(mode, info)) {
            LOG(VERBOSE) << "failed to set video mode: " << static_cast<int>(mode);
        } else {
            // The hotkey manager reports its own use.
            CameraVideoModeChanged(mode, triggerType_ != Hotkey);
            LOG(VERBOSE) << "set video mode: " << static_cast<int>(mode);
            if (videoMode_ == static_cast<int>(VideoMode::AutoComposition) && trackRequest_ == 1) trackRequest_ = 0;
        }
    }
    monitor->SetCheckVideoMode(true);
}

void CameraZenta::setVideoModeToCamera(VideoMode mode) { setVideoModeToCamera(mode, std::vector<uint8_t>()); }

void CameraZenta::CameraVideoModeChanged(VideoMode mode, bool notify) {
    const auto monitor = Monitor();
    const int old = videoMode_;
    const int current = static_cast<int>(mode);
    if (current == old) return;
    if (notify) DataReporter::Instance()->ReportSwitchModeEvent(triggerType_, old, current);
    triggerType_ = Unknow;
    const bool leavingTracking = old == static_cast<int>(VideoMode::AutoComposition);
    const bool leavingWhiteboard = old == static_cast<int>(VideoMode::Whiteboard);
    whiteboardEntered_ = current == static_cast<int>(VideoMode::Whiteboard);
    deskViewEntered_ = current == static_cast<int>(VideoMode::DeskView);
    videoMode_ = current;
    LOG(VERBOSE) << "video mode changed: " << current;
    if (leavingTracking && monitor) {
        LOG(VERBOSE) << "reset track mode state";
        monitor->SetCheckTrack(false);
        gettingTrackObjs_ = false;
        SetSelectingPerson(false);
        trackRequest_ = 0;
    }
    if (IsTrackingMode(current)) {
        if (monitor) monitor->SetCheckTrack(false);
        gettingTrackObjs_ = false;
    }
    if (leavingWhiteboard) whiteboardData_.clear();
    emit videoModeChanged();
    emit whiteBoardModeChanged();
    emit autoTrackingModeChanged();
    emit overheadShotModeChanged();
    emit deskViewModeChanged();
    emit enablePanTiltChanged();
    emit enableZoomChanged();
    if (!ptzPositionManager_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // A selected preset stays selected only while the camera is in the preset's mode.
    const PtzInfo selected = ptzPositionManager_->At(ptzPositionManager_->curItem());
    if (selected.valid && selected.video_mode != current) ptzPositionManager_->setCurItem(-1);
}

// The toggles leave tracking first; pressed in their own mode they go back to Normal.
void CameraZenta::ToggleVideoMode(TriggerType reason, VideoMode target, const char* text) {
    LOG(INFO) << text;
    triggerType_ = reason;
    const int old = videoMode_;
    if (IsTrackingMode(old) || trackRequest_ == 1) {
        exitTrackingMode();
        triggerType_ = reason;
    }
    VideoMode next = target;
    if (old == static_cast<int>(target)) {
        next = VideoMode::Normal;
        if (target == VideoMode::Whiteboard) whiteboardEntered_ = false;
        if (target == VideoMode::DeskView) deskViewEntered_ = false;
    }
    setVideoModeToCamera(next);
    DeselectPreset();
}

void CameraZenta::whiteBoardClicked(TriggerType reason) {
    ToggleVideoMode(reason, VideoMode::Whiteboard, "white board btn clicked");
}

void CameraZenta::overheadShotClicked(TriggerType reason) {
    ToggleVideoMode(reason, VideoMode::Overhead, "overhead shot btn clicked");
}

void CameraZenta::deskViewClicked(TriggerType reason) {
    ToggleVideoMode(reason, VideoMode::DeskView, "desk view btn clicked");
}

// One failure signal per entry into the mode, unless the user asked not to be told again.
void CameraZenta::OnWhiteboardModeFailed() {
    if (AppSettings::Instance()->ignoreWhiteboardError() || !whiteboardEntered_) return;
    whiteboardEntered_ = false;
    emit enterVideoModeFailed(kWhiteboardFailure);
}

void CameraZenta::OnDeskViewModeFailed() {
    if (AppSettings::Instance()->ignoreDeskViewError() || !deskViewEntered_) return;
    deskViewEntered_ = false;
    emit enterVideoModeFailed(kDeskViewFailure);
}

void CameraZenta::setDrawRectsEnabled(bool enable) {
    const auto monitor = Monitor();
    drawRectsEnabled_ = enable;
    if (monitor) monitor->SetCheckDrawRects(enable);
    if (enable) return;
    drawRects_.clear();
    emit drawRectsChanged();
}

void CameraZenta::OnDrawBoxes(const std::vector<DrawBoxInfo>& boxes) {
    drawRects_.clear();
    for (const DrawBoxInfo& box : boxes) drawRects_.append(MakeRect(box.x, box.y, box.w, box.h));
    emit drawRectsChanged();
}

// The camera restarts as a read-only USB drive and leaves the device list.
void CameraZenta::enterReadOnlyStorageMode() {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (extend->SwitchMscReadOnlyClass())
        LOG(INFO) << "switch msc read only class successfully!";
    else
        LOG(INFO) << "failed to switch msc read only class";
}

}  // namespace Webcam
