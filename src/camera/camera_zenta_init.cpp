// Initialisation from the camera, upgrade bookkeeping and the firmware-version gates.
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_zenta_helpers.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QDateTime>

#include <array>
#include <mutex>

namespace Webcam {

using namespace zenta_detail;

namespace {

// Bits of the extend-function word as Init takes them over.
struct ExtendFunctionField {
    // Compared as an int with the keys of the map that GetExtendFuncStatus fills.
    ExtendFunc bit;
    // A pointer to member, so that the single loop in ReadExtendFunctions can write every flag in
    // its table.
    bool CameraZenta::*member;
    const char* log_text;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Initialisation

void CameraZenta::Init() {
    // Held until Init returns, so a second caller waits and then finds inited_ set. The mutex is
    // not recursive: nothing called from here may call Init again on the same thread.
    std::lock_guard<std::mutex> initLock(initMutex_);
    // Leaving here keeps inited_ false, so a later call still does the full initialisation.
    if (!GetController() || !GetExtendController()) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    LOG(INFO) << "cameraInst init";

    std::vector<CaptureDeviceInfo> devices;
    uvc::GetCaptureDeviceList(&devices);
    // A device counts as this camera when its display_name equals devicePath_. There is no break,
    // so with several matches the index of the last one stays in the property.
    for (const CaptureDeviceInfo& entry : devices) {
        LOG(VERBOSE) << "Detected device : " << entry.display_name << ", " << devicePath_;
        if (entry.display_name != devicePath_) continue;
        SetDeviceProperty("video_device_number", entry.index);
        // Only a repeated call comes through here. The monitor is stopped before the controllers
        // are bound to the new entry and started again afterwards, so it does not poll across the
        // exchange. A first call starts its monitor at the end of Init.
        if (inited_) {
            StopMonitor(false);
            BindControllers(entry);
            StartMonitor();
        }
    }
    // Cleared before the early return, so a repeated call ends a reset in progress just as a first
    // one does.
    resetInProgress_ = false;
    if (inited_) {
        LOG(INFO) << "camera has been inited, return";
        return;
    }

    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const auto controller = GetController();
    const auto extend = GetExtendController();

    DeviceInfo info;
    // If the read fails, the identity keeps its former values, and the later RemoveUpgradeVersion
    // works with that uuid.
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

    // The text "Unknown" doubles as the mark of a missing serial number and selects the fallback
    // display name below. Otherwise the name ends in the last six characters: "A1234567890" gives
    // "567890", and a shorter serial is used whole.
    std::string serial = "Unknown";
    if (extend->GetSerialNumber(&serial))
        LOG(INFO) << "GET serial num: " << serial;
    else
        LOG(VERBOSE) << "failed to get serial number";
    serialNum_ = QString::fromStdString(serial);
    displayName_ = serial == "Unknown" ? QStringLiteral("Orlo-Unknown") : QStringLiteral("Orlo-") + serialNum_.right(6);

    // Has to run before the composition style is read, because it sets aiZoomChecked_, which
    // decides whether that read takes place.
    ReadExtendFunctions(*extend);
    ReadFocus(*controller);

    // With AI zoom off, compostionType_ is left as it was. With it on, a failed read falls back to
    // style 1.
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
    // Read into a local first, so that a failed call leaves zoomInfo_ untouched and sends no
    // signal.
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
        // Integer division rounds down to a multiple of 50: 5230 / 50 is 104, which gives 5200.
        whiteBalance_ = temperature / 50 * 50;
        LOG(INFO) << "init white balance temperature: " << whiteBalance_;
    } else {
        LOG(VERBOSE) << "failed to get white balance value from uvc";
    }

    ReadPictureControls(*controller);

    std::map<int, bool> gestures;
    if (!extend->GetGestureStatus(&gestures)) LOG(VERBOSE) << "failed to get gesture status";
    // A gesture absent from the map counts as off, so an empty map after a failed read switches
    // all three flags off.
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
    // The camera has been read by now, so the version noted for its uuid is dropped. While that
    // entry stays and the version is unchanged, IsUpgrading answers true.
    RemoveUpgradeVersion(GetUuid());
    StartMonitor();
    RunOnOwnThread([this] { translate(); });
    // Set last, so that no earlier return can leave a half-read camera marked as initialised.
    inited_ = true;
    LOG(VERBOSE) << "Init camera used time " << (QDateTime::currentMSecsSinceEpoch() - start) << " ms";
}

// The loop runs over the bits the camera reports, not over the table. A flag whose bit is missing
// from the map keeps its present value, and a reported bit without a table row is ignored. A new
// flag needs a row here and a larger array size.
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

// The manual position is read only with auto focus off, while the range is read in both cases. If
// the auto focus read fails, the value autoFocusChecked_ holds after the call decides.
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
    // Minimum and maximum are replaced together or not at all.
    CameraControlInfo range;
    if (controller.GetFocusInfo(&range)) {
        minManualFocusValue_ = range.min;
        maxManualFocusValue_ = range.max;
        LOG(VERBOSE) << "init manual focus range: " << range.min << ", " << range.max;
    } else {
        LOG(VERBOSE) << "failed to get manual focus range from uvc";
    }
}

// Each table row joins a controller getter to the members it fills, so the controls share one
// loop. A control that cannot be read is skipped with its own message, keeps its old value and
// range, and does not stop the others.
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
        // The range keeps the raw limits from the camera, while the value is stored after
        // Normalise has related it to those limits. The log line prints both forms.
        this->*control.range = {info.min, info.max};
        this->*control.value = Normalise(info.value, info.min, info.max);
        LOG(INFO) << control.label << this->*control.value << ", cur: " << info.value << ", max: " << info.max
                  << ", min: " << info.min;
    }
}

// Two sources are asked in turn: the camera's own upgrading flag, then the version noted by
// AddUpgradeVersion. Any failure to reach the camera answers false, so false does not prove that
// an upgrade has ended.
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
    // Only an empty uuid causes a fresh read. Otherwise the comparison below uses the version
    // stored by the last SetIdentity, not one just asked from the camera.
    if (GetUuid().isEmpty()) {
        DeviceInfo info;
        if (!extend->GetDeviceInfo(&info)) {
            LOG(VERBOSE) << "failed to get device info";
            return false;
        }
        SetIdentity(QString::fromStdString(info.uuid), QString::fromStdString(info.firmware_version));
    }
    // Both copies are taken before upgradeVersionMutex_ is locked, so the identity mutex and this
    // one are never held together here.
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

// Returns a copy made under the lock. Calling this and then version() takes the lock twice, so a
// SetIdentity in between can yield values from two different identities.
QString CameraZenta::GetUuid() const {
    std::lock_guard<std::mutex> lock(identityMutex_);
    return uuid_;
}

QString CameraZenta::version() const {
    std::lock_guard<std::mutex> lock(identityMutex_);
    return version_;
}

// Both fields change under one lock, so no reader finds the new uuid beside the old version while
// holding it.
void CameraZenta::SetIdentity(const QString& uuid, const QString& version) {
    std::lock_guard<std::mutex> lock(identityMutex_);
    uuid_ = uuid;
    version_ = version;
}

// Sends the change signals without reading the camera or altering a member, so that bound views
// fetch the present values again.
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

// iso_ is an index into isoList_, not the value itself. An index outside the list, such as -1 or
// any index while the list is empty, gives 0.
int CameraZenta::IsoValue() const { return iso_ >= 0 && iso_ < isoList_.size() ? isoList_[iso_] : 0; }

// Works like IsoValue, with the entry cast to int.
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

// The first version noted for a uuid wins. IsUpgrading needs the firmware from before the upgrade,
// so a repeated call must not overwrite it; a later upgrade can note another version only after
// the old entry is removed.
void CameraZenta::AddUpgradeVersion(const QString& uuid, const QString& version) {
    std::lock_guard<std::mutex> lock(upgradeVersionMutex_);
    if (!upgradeVersions_.contains(uuid)) upgradeVersions_.insert(uuid, version);
}

void CameraZenta::RemoveUpgradeVersion(const QString& uuid) {
    std::lock_guard<std::mutex> lock(upgradeVersionMutex_);
    upgradeVersions_.remove(uuid);
}

// The two mutexes are taken one after the other, never together. For a moment another thread can
// find the uuid gone from the versions but still in the reconnecting list.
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
    // All fields are equal, and the threshold itself does not count as newer.
    return false;
}

// This gate and the two below ask for the current version on each call, so their answers follow
// SetIdentity. The version named by the constant is itself still unsupported.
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
    // Fewer than five fields means unsupported. Further fields are allowed but ignored.
    if (fields.size() < 5) return false;
    std::array<qlonglong, 5> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = fields[static_cast<int>(i)].toLongLong();
    // std::array compares from the first element on, and the first difference decides: 1.1.3.6.0
    // is later because 6 > 5, whatever the build, while 1.1.3.5.14 itself is not.
    return numbers > kReference;
}

}  // namespace Webcam
