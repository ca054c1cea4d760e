/*
 * Sends pan, tilt, zoom, roll and video-mode commands to a camera from a worker thread and polls
 * the camera for its state. The request methods emit signals, and the connections made in the
 * constructor carry these to the On and Handle methods, which talk to the device. Init creates
 * four timers: three poll the camera and emit what they read, the fourth works a preset through in
 * steps, guided by the mode the video-mode poll last saw. stopped_ is checked by requests and
 * handlers alike, while two mutexes guard the zoom range and the pending preset.
 */
#include "camera/camera_monitor.h"

#include "camera/camera_services.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Webcam {

namespace {

constexpr int kCommandAttempts = 5;
// A position field that the video-mode command leaves as it is.
constexpr std::int32_t kNotSet = 3610;
// PollVideoMode skips a reply with this mode number and keeps the mode it knew.
constexpr int kModeUnchanged = 255;
constexpr std::int32_t kWhiteboardEntered = 2;
constexpr std::int32_t kWhiteboardFailed = 3;
constexpr std::int32_t kDeskViewFailed = 17;
constexpr std::int32_t kHomePan = -802;
constexpr std::size_t kHomeDataBytes = 36;

void RegisterMetaTypes() {
    // By name, so queued signals find them; the model declares VideoMode itself.
    qRegisterMetaType<std::vector<UVCRect>>("std::vector<UVCRect>");
    qRegisterMetaType<std::vector<DrawBoxInfo>>("std::vector<DrawBoxInfo>");
    qRegisterMetaType<VideoMode>("VideoMode");
    qRegisterMetaType<std::vector<uint8_t>>("std::vector<uint8_t>");
}

}  // namespace

CameraMonitor::CameraMonitor(uvc::UVCCameraController* controller, uvc::UVCCameraExtendController* extension,
                             QObject* parent)
    : QObject(parent), controller_(controller), extension_(extension), timing_(GetCameraTiming()) {
    presetInfo_ = EmptyModeInfo();
    RegisterMetaTypes();
    // Connected here rather than in Init: requests made before the worker's thread runs
    // wait in its event queue and are handled right after Init.
    connect(this, &CameraMonitor::checkTrack, this, &CameraMonitor::OnCheckTrack, Qt::QueuedConnection);
    connect(this, &CameraMonitor::toCheckDrawRects, this, &CameraMonitor::OnCheckDrawRects, Qt::QueuedConnection);
    connect(this, &CameraMonitor::checkVideoMode, this, &CameraMonitor::OnCheckVideoMode, Qt::QueuedConnection);

    // With no connection type given, Qt queues the call when the emitter runs on another thread
    // and calls directly when it runs on this object's own. So the toSetZoom that PresetStep emits
    // on the worker has been handled by the time emit returns.
    connect(this, &CameraMonitor::toMovePanTilt, this, &CameraMonitor::HandleMovePanTilt);
    connect(this, &CameraMonitor::toAddPanTile, this, &CameraMonitor::HandleAddPanTilt);
    connect(this, &CameraMonitor::toSetPanTile, this, &CameraMonitor::HandleSetPanTilt);
    connect(this, &CameraMonitor::toSetZoom, this, &CameraMonitor::HandleSetZoom);
    connect(this, &CameraMonitor::toSetRoll, this, &CameraMonitor::HandleSetRoll);
    connect(this, &CameraMonitor::toSetPresetPositionParams, this, &CameraMonitor::OnSetPresetPositionParams);
    connect(this, &CameraMonitor::toNudgePanTilt, this, &CameraMonitor::HandleNudgePanTilt);
    connect(this, &CameraMonitor::toResetCenterBias, this, &CameraMonitor::HandleResetCenterBias);
    connect(this, &CameraMonitor::toResetModePtz, this, &CameraMonitor::HandleResetModePtz);
}

CameraMonitor::~CameraMonitor() { LOG(INFO) << "~~~~~~~~~~~~~~~~~~~~~~~CameraMonitor"; }

// Start value for mode queries and for the pending preset. Zoom 0 means no zoom to PresetStep,
// which sends one only when it is above 0.
VideoModeInfo CameraMonitor::EmptyModeInfo() {
    VideoModeInfo info;
    info.tilt = kNotSet;
    info.pan = kNotSet;
    info.roll = kNotSet;
    info.zoom = 0;
    return info;
}

// Turns a signed speed into size and direction. 0.5 gives 0.5 * 9 + 1 = 5.5, cut to 5, with
// direction 255; -1 gives 10 with direction 1; 0 gives 1 with direction 0. From about 28.2 upwards
// the size stays at 255.
PanTiltSpeed CameraMonitor::SpeedRecord(double v) {
    PanTiltSpeed record;
    // std::min would pass a NaN through, and converting that to an integer is undefined; it counts
    // as no motion instead.
    if (std::isnan(v)) v = 0.0;
    // Clamped before the conversion: the field travels as one byte and a wrapped value
    // would turn a fast drag into a crawl.
    const double speed = std::min(std::fabs(v) * 9.0 + 1.0, 255.0);
    record.speed = static_cast<std::int32_t>(speed);
    record.direction = v > 0 ? 255 : (v < 0 ? 1 : 0);
    return record;
}

// ---------------------------------------------------------------------------------------
// Requests (model's thread)

void CameraMonitor::MovePanTilt(double pan_speed, double tilt_speed) {
    // The handlers test stopped_ again, because a request that passes here may still be queued
    // when the stop comes.
    if (stopped_) {
        LOG(INFO) << "stopped! return";
        return;
    }
    emit toMovePanTilt(pan_speed, tilt_speed);
}

void CameraMonitor::AddPanTilt(double pan, double tilt) {
    if (!stopped_) emit toAddPanTile(pan, tilt);
}

void CameraMonitor::SetPanTilt(long pan, long tilt) {
    if (!stopped_) emit toSetPanTile(pan, tilt);
}

// Takes a fraction of the camera's zoom range: with 100 to 400, 0.5 becomes 100 + 300 * 0.5 = 250.
// NaN and infinity become 0, the low end, as they have no integer value.
void CameraMonitor::SetZoom(double x) {
    if (stopped_) return;
    if (!std::isfinite(x)) x = 0.0;
    std::int32_t min = 0;
    std::int32_t max = 0;
    {
        // Init writes the range on the worker, hence the lock. It is released before the emit, so
        // no handler runs under it.
        std::lock_guard<std::mutex> lock(zoomRangeMutex_);
        min = zoomRange_.min;
        max = zoomRange_.max;
    }
    emit toSetZoom(static_cast<long>(min + (max - min) * x));
}

// Takes the device's own zoom units, unlike SetZoom, and passes them on unscaled.
void CameraMonitor::SetZoomValue(long zoom) {
    if (!stopped_) emit toSetZoom(zoom);
}

void CameraMonitor::SetRoll(double roll) {
    if (!stopped_) emit toSetRoll(static_cast<long>(roll));
}

// Goes out as two separate requests, pan and tilt first, so one can fail while the other succeeds.
void CameraMonitor::ResetPtz() {
    if (stopped_) return;
    std::int32_t min = 0;
    {
        std::lock_guard<std::mutex> lock(zoomRangeMutex_);
        min = zoomRange_.min;
    }
    emit toSetPanTile(0, 0);
    emit toSetZoom(min);
}

void CameraMonitor::NudgePanTilt(double pan, double tilt) {
    if (!stopped_) emit toNudgePanTilt(pan, tilt);
}

void CameraMonitor::ResetCenterBias() {
    if (!stopped_) emit toResetCenterBias();
}

void CameraMonitor::ResetModePtz(VideoMode mode) {
    if (!stopped_) emit toResetModePtz(mode);
}

// The signal carries no data: PresetStep reads whatever is stored when it runs. A second preset
// set before the first is finished therefore replaces it.
void CameraMonitor::SetPresetPosition(VideoMode mode, const VideoModeInfo& info) {
    if (stopped_) return;
    {
        std::lock_guard<std::mutex> lock(presetMutex_);
        presetMode_ = mode;
        presetInfo_ = info;
    }
    emit toSetPresetPositionParams();
}

void CameraMonitor::SetCheckTrack(bool check) {
    if (!stopped_) emit checkTrack(check);
}

void CameraMonitor::SetCheckVideoMode(bool check) {
    if (!stopped_) emit checkVideoMode(check);
}

void CameraMonitor::SetCheckDrawRects(bool check) {
    if (!stopped_) emit toCheckDrawRects(check);
}

// Of several threads asking at once, the exchange lets only one get true; once stopped_ is set,
// nobody does.
bool CameraMonitor::ClaimStop() { return !stopped_ && !stopClaimed_.exchange(true); }

// The flags come first, so late requests and handlers return early. Pending events go before the
// move because moveToThread would take them along to the new thread; the timers, being children,
// move with the object.
void CameraMonitor::Retire(QThread* home) {
    stopped_ = true;
    stopClaimed_ = true;
    for (QTimer* timer : {trackObjectTimer_, videoModeTimer_, drawBoxTimer_, presetTimer_}) {
        if (timer) timer->stop();
    }
    // Deleting a queued blocking request also releases the thread that waits on it.
    QCoreApplication::removePostedEvents(this);
    moveToThread(home);
}

// ---------------------------------------------------------------------------------------
// Worker thread

QTimer* CameraMonitor::MakeTimer(int interval_ms) {
    auto* timer = new QTimer(this);
    timer->setInterval(interval_ms);
    timer->setSingleShot(false);
    return timer;
}

void CameraMonitor::Init() {
    trackObjects_ = std::make_shared<std::vector<UVCRect>>();
    trackObjectTimer_ = MakeTimer(timing_.trackObjectPollMs);
    videoModeTimer_ = MakeTimer(timing_.videoModePollMs);
    drawBoxTimer_ = MakeTimer(timing_.drawBoxPollMs);
    presetTimer_ = MakeTimer(timing_.presetStepMs);

    if (controller_) {
        CameraControlInfo range;
        // If the camera gives no range, zoomRange_ keeps the value it had and SetZoom goes on
        // scaling with that.
        if (controller_->GetZoomInfo(&range)) {
            std::lock_guard<std::mutex> lock(zoomRangeMutex_);
            zoomRange_ = range;
        } else {
            LOG(VERBOSE) << "failed to get zoom range from uvc!";
        }
    }

    connect(trackObjectTimer_, &QTimer::timeout, this, &CameraMonitor::PollTrackObjects, Qt::DirectConnection);
    connect(videoModeTimer_, &QTimer::timeout, this, &CameraMonitor::PollVideoMode, Qt::DirectConnection);
    connect(drawBoxTimer_, &QTimer::timeout, this, &CameraMonitor::PollDrawBoxes, Qt::DirectConnection);
    connect(presetTimer_, &QTimer::timeout, this, &CameraMonitor::PresetStep, Qt::DirectConnection);

    // Only this poll starts by itself. PresetStep depends on the mode it reports; the other timers
    // wait for their requests.
    videoModeTimer_->start();
    stopped_ = false;
}

// Before Init the timers do not exist and the request is dropped. Switching off works at any time
// after that, switching on only while not stopped.
void CameraMonitor::SwitchTimer(QTimer* timer, bool check) {
    if (!timer) return;
    if (check && !stopped_)
        timer->start();
    else
        timer->stop();
}

void CameraMonitor::OnCheckTrack(bool check) {
    SwitchTimer(trackObjectTimer_, check);
    // Sent for every request to switch off, even if the timer was not running, so whoever waits
    // for it gets an answer.
    if (!check) emit checkTrackObjTimerStopped();
}

void CameraMonitor::OnCheckVideoMode(bool check) { SwitchTimer(videoModeTimer_, check); }

void CameraMonitor::OnCheckDrawRects(bool check) { SwitchTimer(drawBoxTimer_, check); }

void CameraMonitor::OnSetPresetPositionParams() {
    // A running timer is left alone, since start would begin its interval anew and a quick series
    // of presets would keep putting the step off.
    if (!stopped_ && presetTimer_ && !presetTimer_->isActive()) presetTimer_->start();
}

// An empty list read successfully is still emitted, which tells receivers that nothing is tracked;
// a failed read emits nothing, so they keep the last list.
void CameraMonitor::PollTrackObjects() {
    if (stopped_ || !extension_) return;
    trackObjects_->clear();
    if (extension_->GetTrackObjList(trackObjects_.get()))
        emit gotRect(*trackObjects_);
    else
        LOG(VERBOSE) << "failed to get track obj list";
}

void CameraMonitor::PollDrawBoxes() {
    if (stopped_ || !extension_) return;
    drawBoxes_.clear();
    int type = 0;
    if (extension_->GetDrawBoxInfo(&type, &drawBoxes_))
        emit gotDrawRects(drawBoxes_);
    else
        LOG(VERBOSE) << "failed to get draw box info";
}

void CameraMonitor::PollVideoMode() {
    if (stopped_ || !extension_) return;
    VideoModeInfo info = EmptyModeInfo();
    VideoMode mode = VideoMode::Normal;
    if (!extension_->GetVideoMode(&mode, &info)) {
        LOG(VERBOSE) << "failed to get video mode";
        // Forgets the last mode, so PresetStep sends a preset with any mode number other than 0
        // again.
        polledMode_ = 0;
        return;
    }
    const int modeNumber = static_cast<int>(mode);
    if (modeNumber == kModeUnchanged) return;
    polledMode_ = modeNumber;

    std::vector<uint8_t> data;
    // The special signals come before gotVideoMode, which follows in each case. data stays empty
    // unless the whiteboard was entered.
    if (info.param == kWhiteboardEntered) {
        data = info.whiteboard_extenddata;
        emit enterWhiteboardMode(data);
    } else if (info.param == kWhiteboardFailed) {
        emit enterWhiteBoardFailed();
    } else if (mode == VideoMode::DeskView && info.param == kDeskViewFailed) {
        emit enterDeskViewFailed();
    }
    emit gotVideoMode(mode, data);
    // Maps 100 to 0, 250 to 0.5 and 400 to 1. The scale is fixed and does not follow zoomRange_.
    emit zoomChangedFromCamera((info.zoom - 100) / 300.0);

    if (Services().developer->printParamsFromCamera())
        LOG(INFO) << "get video mode from uvc_extend: " << modeNumber << ", mode status: " << info.param
                  << ", zoom: " << info.zoom;
}

// Runs on each tick of presetTimer_ until it stops the timer. Say the preset wants mode 4 with
// zoom 200 and polledMode_ is 1: the tick sends the mode, and unless the firmware counts as new,
// the timer runs on. Once PollVideoMode has seen 4, the next tick skips the mode command, sends
// zoom 200 and stops.
void CameraMonitor::PresetStep() {
    if (stopped_) return;
    if (!extension_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    VideoMode mode;
    VideoModeInfo info;
    {
        // Copied so that the lock is not held during the device calls; otherwise SetPresetPosition
        // would make its caller wait for the camera.
        std::lock_guard<std::mutex> lock(presetMutex_);
        mode = presetMode_;
        info = presetInfo_;
    }
    const int modeNumber = static_cast<int>(mode);
    if (modeNumber != polledMode_) {
        if (!extension_->SetVideoMode(mode, info)) {
            LOG(VERBOSE) << "failed to set video mode: " << modeNumber;
            // The timer keeps running, so the next tick tries again.
            return;
        }
        LOG(INFO) << "use ptz, p: " << info.pan << ", t: " << info.tilt << ", z: " << info.zoom
                  << ", roll: " << info.roll << ", video mode: " << modeNumber;
    }

    DeviceInfo device;
    std::string firmware;
    if (extension_->GetDeviceInfo(&device)) firmware = device.firmware_version;
    // In these cases no zoom command follows, so there is no need to wait for the camera to report
    // the mode.
    if (Helper::IsNewPresetFirmware(QString::fromStdString(firmware)) || info.zoom <= 0) {
        presetTimer_->stop();
        return;
    }
    // polledMode_ changes only in PollVideoMode, so a mode sent in this same tick cannot match
    // yet.
    if (polledMode_ != modeNumber) {
        LOG(VERBOSE) << "video mode hasn`t changed from " << polledMode_ << " to " << modeNumber
                     << " yet! should delay setting zoom.";
        return;
    }
    emit toSetZoom(info.zoom);
    presetTimer_->stop();
}

// Runs call until it succeeds, at most five times, then on_success once. The pause also follows
// the last failure, so a dead command costs five calls and five pauses, during which the worker
// handles no timer and no queued request. Final failure is only logged.
void CameraMonitor::Retry(const std::function<bool()>& call, const std::function<void()>& on_success,
                          const char* failure) {
    for (int attempt = 1; attempt <= kCommandAttempts; ++attempt) {
        if (call()) {
            on_success();
            return;
        }
        timing_.sleep(timing_.commandRetryPauseMs);
    }
    LOG(VERBOSE) << failure;
}

void CameraMonitor::HandleMovePanTilt(double pan_speed, double tilt_speed) {
    if (stopped_ || !extension_) return;
    SendSpeeds(pan_speed, tilt_speed, false);
}

void CameraMonitor::HandleAddPanTilt(double pan, double tilt) {
    if (stopped_) return;
    if (!extension_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    SendSpeeds(pan, tilt, true);
}

// Both motions send the same records; only their log texts tell them apart.
void CameraMonitor::SendSpeeds(double pan_value, double tilt_value, bool added) {
    const PanTiltSpeed pan = SpeedRecord(pan_value);
    const PanTiltSpeed tilt = SpeedRecord(tilt_value);
    // The lambdas may capture locals by reference because Retry runs them before it returns and
    // keeps neither.
    Retry([&] { return extension_->SetPanTiltSpeed(pan, tilt); },
          [&] {
              if (added)
                  LOG(VERBOSE) << "set pan_speed: " << pan.speed << ", p_value: " << pan.direction
                               << " -- tilt_speed: " << tilt.speed << ", t_value: " << tilt.direction;
              else
                  LOG(VERBOSE) << "set pan speed : " << pan.speed << ", tilt speed : " << tilt.speed
                               << ", p_value: " << pan.direction << ", t_value: " << tilt.direction;
          },
          added ? "failed to add pan tilt" : "failed to set pan or tilt relative");
}

void CameraMonitor::HandleSetPanTilt(long pan, long tilt) {
    if (stopped_ || !extension_) return;
    Retry([&] { return extension_->SetPanTiltPosition(static_cast<int>(pan), static_cast<int>(tilt)); },
          [&] { LOG(VERBOSE) << "set pan : " << pan << " -- tilt : " << tilt; }, "failed to set pan tilt");
}

void CameraMonitor::HandleSetZoom(long zoom) {
    if (stopped_ || !controller_) return;
    const std::string failure = "failed to set zoom: " + std::to_string(zoom);
    Retry([&] { return controller_->SetZoom(static_cast<std::int32_t>(zoom)); },
          [&] { LOG(VERBOSE) << "set zoom : " << zoom; }, failure.c_str());
}

void CameraMonitor::HandleSetRoll(long roll) {
    // A camera without roll is left out before Retry, which would otherwise spend all its pauses
    // on it.
    if (stopped_ || !controller_ || !controller_->IsRollSupported()) return;
    Retry([&] { return controller_->SetRoll(static_cast<std::int32_t>(roll)); },
          [&] { LOG(VERBOSE) << "set roll : " << roll; }, "failed to set roll");
}

// Makes a single attempt and reports the outcome, rather than retrying and logging like
// HandleAddPanTilt. The early return emits nothing, so a receiver cannot count on an answer after
// a stop.
void CameraMonitor::HandleNudgePanTilt(double pan, double tilt) {
    if (stopped_ || !extension_) return;
    emit panTiltNudged(extension_->SetPanTiltSpeed(SpeedRecord(pan), SpeedRecord(tilt)));
}

void CameraMonitor::HandleResetCenterBias() {
    if (stopped_ || !extension_) return;
    emit centerBiasReset(extension_->SetCenterBias(0, 0));
}

// Reads the camera's current record first and overwrites only position, zoom and whiteboard bytes,
// so the remaining fields, such as param, go back as read. The mode sent is the one asked for, not
// the one read. In the answer the first flag tells whether the read worked, the second whether the
// write did.
void CameraMonitor::HandleResetModePtz(VideoMode mode) {
    if (stopped_ || !extension_) return;
    VideoMode current = VideoMode::Normal;
    VideoModeInfo info = EmptyModeInfo();
    if (!extension_->GetVideoMode(&current, &info)) {
        emit modePtzReset(mode, false, false);
        return;
    }
    // With the whiteboard bytes present the position fields travel too.
    info.whiteboard_extenddata.assign(kHomeDataBytes, 0);
    info.tilt = 0;
    info.pan = kHomePan;
    info.roll = 0;
    // The same 100 that PollVideoMode reports as fraction 0.
    info.zoom = 100;
    emit modePtzReset(mode, true, extension_->SetVideoMode(mode, info));
}

// Sets stopped_ before touching the timers, so requests still in the queue return without reaching
// the camera. The timers are also disconnected, and allTimersStopped goes out only after the
// pause, as the last step.
void CameraMonitor::stopAllTimers() {
    // A second request finds nothing left to stop.
    if (stopped_.exchange(true)) return;
    for (QTimer* timer : {trackObjectTimer_, videoModeTimer_, drawBoxTimer_, presetTimer_}) {
        if (!timer) continue;
        timer->stop();
        disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    }
    timing_.sleep(timing_.stopPauseMs);
    LOG(INFO) << "stop all timer finished!";
    emit allTimersStopped();
}

}  // namespace Webcam
