// Pan, tilt, zoom and roll.
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "camera/camera_zenta_helpers.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Webcam {

using namespace zenta_detail;

// ---------------------------------------------------------------------------------------
// Pan, tilt, zoom and roll

void CameraZenta::DeselectPreset() {
    if (ptzPositionManager_->curItem() != -1) ptzPositionManager_->setCurItem(-1);
}

// Folds a burst of zoom changes into one report, from the zoom before the first change.
void CameraZenta::ArmZoomReport(const char* reason, double start_value) {
    // A running timer is neither restarted nor given new properties, so a long burst cannot push
    // its report back.
    if (!zoomReportTimer_ || zoomReportTimer_->isActive()) return;
    zoomReportTimer_->setProperty("reason", QString::fromLatin1(reason));
    zoomReportTimer_->setProperty("start_value", start_value);
    zoomReportTimer_->start();
}

// Sends the speed at once or leaves the newest one with panTiltDeferTimer_, depending on the time
// since the last direct send. Calls in a steady stream keep restarting the timer, but the first
// call past kThrottleMs goes straight out, so the camera still follows.
void CameraZenta::movePanTilt(double pan_speed, double tilt_speed) {
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    pan_speed = QuantiseSpeed(pan_speed);
    tilt_speed = QuantiseSpeed(tilt_speed);
    const qint64 now = GetCameraTiming().now();
    // The very first move counts as sent just now: the difference is 0, so it takes the deferred
    // branch.
    if (lastDirectMove_ == kNever) lastDirectMove_ = now;
    if (now - lastDirectMove_ <= kThrottleMs) {
        panTiltDeferTimer_->stop();
        panTiltDeferTimer_->setProperty("pan_speed", pan_speed);
        panTiltDeferTimer_->setProperty("tilt_speed", tilt_speed);
        panTiltDeferTimer_->start();
    } else {
        lastDirectMove_ = now;
        // Drops an older speed still waiting, which would otherwise fire later and override this
        // one.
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

// A nudge keeps the camera moving until OnStopMoveTimeout sends zero speeds. Another accepted
// nudge restarts the timer, so a quick series gets one stop after the last.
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
    // Offsets inside the dead zone on both axes skip the throttle, so the one that ends a drag is
    // not lost.
    const bool moving = std::fabs(pan_offset) > kDragDeadZone || std::fabs(tilt_offset) > kDragDeadZone;
    if (moving && now - lastDragMove_ < kThrottleMs) return;
    lastDragMove_ = now;
    // The flipped value is also what lastDragPan_ keeps, so the duplicate test below compares
    // offsets as the camera got them.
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
    // The product turns 0 once either axis does, so a straight drag skips the loop. From (10, 4)
    // it sends (6, 2), (4, 1) and (2, 0), then the final (0, 0). Truncation brings small values
    // down to exactly 0 and so ends the loop.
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
    // NaN differs from every number, itself included, so it passes the equality test above and has
    // to be stopped here.
    if (!std::isfinite(zoom)) {
        LOG(WARNING) << "invalid zoom: " << zoom;
        return;
    }
    const auto monitor = Monitor();
    if (!monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // Armed before the throttle and before zoomInfo_ changes, so that the report starts from the
    // old zoom even if this change is deferred.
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
    // A preset stays selected while the zoom, in camera units, still equals its stored one, or in
    // the modes where PresetKeepsItsZoom says so.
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
    // Calls ApplyZoom directly because setZoom would test the throttle window again.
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
    // With min 100, max 400 and value 250, a new max of 200 gives 150 / 300 * 100 + 100 = 150:
    // still halfway. Nothing is sent to the camera.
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
    // Track modes and desk modes only start the reset here; OnCenterBiasReset and OnModePtzReset
    // finish it. The remaining modes finish at once.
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
    // A failed bias reset is only logged; the zoom and FinishResetPtz follow either way. With AI
    // zoom on, the zoom is left alone.
    if (!aiZoomChecked_) setZoom(0);
    FinishResetPtz();
}

void CameraZenta::OnModePtzReset(VideoMode mode, bool read, bool written) {
    // Either failure ends here, which keeps the selected preset and sends no report.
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
    Services().reports->ReportResetPTZEvent();
}

}  // namespace Webcam
