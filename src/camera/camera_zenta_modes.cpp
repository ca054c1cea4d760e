// AI modes and tracking: video modes, person selection and drawn boxes.
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QTimer>

namespace Webcam {

// ---------------------------------------------------------------------------------------
// AI modes and tracking

namespace {

// Each run of handleVideoModeChangeEvent that finds a count above zero uses up one.
constexpr int kTrackRetries = 10;
// A second tracking request needs more than this since the last one made by selectRect.
constexpr std::int64_t kSelectGuardMs = 500;
// Length of the zero-filled block sent when the caller gives no whiteboard data.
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

// Signals only a real change, so callers can end a selection without checking whether one is open.
void CameraZenta::SetSelectingPerson(bool selecting) {
    if (selectingPerson_ == selecting) return;
    selectingPerson_ = selecting;
    emit selectingPersonChanged();
}

// The Normal step on the way to another mode is part of the user's request: its trigger
// stays for the change that follows.
void CameraZenta::SetNormalModeKeepingTrigger() {
    // A successful change resets triggerType_ to Unknow in CameraVideoModeChanged. Without saving
    // it here, the mode change that follows would be reported without its cause.
    const TriggerType trigger = triggerType_;
    setVideoModeToCamera(VideoMode::Normal);
    triggerType_ = trigger;
}

// Works as a toggle: in AutoComposition a click asks to leave, in any other mode to start
// tracking. With the preview open the request is handled at once; otherwise modeRetryTimer_ is
// started. A selected preset is dropped in each case.
void CameraZenta::autoTrackClicked(TriggerType reason) {
    LOG(INFO) << "auto track clicked";
    triggerType_ = reason;
    // 1 asks for tracking, 0 asks to leave it. The value is kept in a member because the request
    // may be carried out only later.
    trackRequest_ = videoMode_ != static_cast<int>(VideoMode::AutoComposition) ? 1 : 0;
    const auto extend = GetExtendController();
    DeviceStatus status;
    if (!extend || !extend->GetDeviceStatus(&status)) {
        LOG(VERBOSE) << "uvc transmission failed! Ready to exit track mode";
        exitTrackingMode();
    } else if (status.flag2) {
        // Refilled before the direct call, since the handler gives up at once on a count of zero.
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

// One attempt at the request held in trackRequest_. An attempt that finds no device status or no
// preview returns without stopping the timer, so a running timer can try again. Starting from 10,
// ten failed attempts bring the count to 0 and the next run stops the timer.
void CameraZenta::handleVideoModeChangeEvent() {
    if (trackRetryCount_ <= 0) {
        modeRetryTimer_->stop();
        return;
    }
    --trackRetryCount_;
    LOG(INFO) << "remaining times: " << trackRetryCount_;
    // Both the camera's flag and the application's own preview must be ready; autoTrackClicked
    // looks at the flag alone.
    const bool previewNull = Services().preview->previewIsNull();
    const auto extend = GetExtendController();
    DeviceStatus status;
    if (!extend || !extend->GetDeviceStatus(&status)) {
        LOG(VERBOSE) << "uvc transmission failed!";
        return;
    }
    if (!status.flag2 || previewNull) {
        LOG(WARNING) << "preview is closed! Waiting for opening...";
        return;
    }
    if (trackRequest_ == 1) {
        // Modes numbered Track or higher are left first. OnTrackObjects drops the persons it gets
        // in mode Track, so no target could be chosen from there.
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

// Only starts the search for persons. The video mode changes later, in selectRect, once a target
// has been accepted.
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

// Clears the search, the selection and the request even if the camera refuses the change to
// Normal, or was in Normal all along because no person had been picked yet. Without a monitor
// nothing is changed. A successful mode change also uses up triggerType_, so a caller that goes on
// to another mode has to set it again.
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

// Ends the search and the selection but, unlike exitTrackingMode, leaves the video mode and
// trackRequest_ as they are.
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
    // In a tracking mode the target is already settled, so the list is emptied and the views are
    // told.
    if (IsTrackingMode(videoMode_)) {
        emit rectsChanged();
        return;
    }
    if (Services().developer->printParamsFromCamera()) LOG(INFO) << "get head Rects size: " << persons.size();
    // A lone person is taken without asking, by the centre of the box: x 0.2 and w 0.4 give 0.4.
    // While a selection is open, a single remaining person is only shown, so the choice stays with
    // the user. With no persons the list becomes empty and an open selection stays open.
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
    // In AutoComposition no new target is sent; the call only closes the selection.
    if (videoMode_ != static_cast<int>(VideoMode::AutoComposition)) {
        const float point[2] = {x, y};
        if (!extend->SetTrackTarget(point)) {
            LOG(VERBOSE) << "cur video mode: " << videoMode_ << ", failed to select obj";
        } else {
            LOG(VERBOSE) << "set obj finished!";
            // Without frames the poll goes on until the camera reports a tracking mode.
            if (Services().preview->isPreviewing() && monitor) {
                monitor->SetCheckTrack(false);
                gettingTrackObjs_ = false;
            }
            const std::int64_t now = GetCameraTiming().now();
            // The first request always passes. After one at 1000, a request at 1500 is held back
            // because 500 is not more than 500, while one at 1501 passes.
            const bool guardPassed = !lastSelectTimeMs_ || now - *lastSelectTimeMs_ > kSelectGuardMs;
            // trackRequest_ serves both as a flag and as the number of the mode to enter, so the
            // value 1 must stay a valid VideoMode for the cast below.
            if (trackRequest_ == 1 && trackRequest_ != videoMode_ && guardPassed) {
                setVideoModeToCamera(static_cast<VideoMode>(trackRequest_));
                lastSelectTimeMs_ = now;
            }
        }
    }
    // Reached even when the camera refuses the target, so the selection closes either way.
    SetSelectingPerson(false);
}

// videoMode_ changes only after the camera accepts the command, so a refusal leaves the old mode
// and the trigger in place. Asking for the current mode sends nothing and also keeps the trigger.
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
        // Data from the caller is moved on unchanged, and only an empty vector is replaced by the
        // zero block.
        info.whiteboard_extenddata = whiteborad_extenddata.empty() ? std::vector<uint8_t>(kWhiteboardBytes, 0)
                                                                   : std::move(whiteborad_extenddata);
        if (!extend->SetVideoMode(mode, info)) {
            LOG(VERBOSE) << "failed to set video mode: " << static_cast<int>(mode);
        } else {
            // The hotkey manager reports its own use.
            CameraVideoModeChanged(mode, triggerType_ != Hotkey);
            LOG(VERBOSE) << "set video mode: " << static_cast<int>(mode);
            // videoMode_ already holds the new mode here. Reaching AutoComposition fulfils the
            // request, so it no longer counts as pending.
            if (videoMode_ == static_cast<int>(VideoMode::AutoComposition) && trackRequest_ == 1) trackRequest_ = 0;
        }
    }
    // Switched on again after success, refusal and an unchanged mode alike; otherwise the monitor
    // would stop following the camera's mode.
    monitor->SetCheckVideoMode(true);
}

void CameraZenta::setVideoModeToCamera(VideoMode mode) { setVideoModeToCamera(mode, std::vector<uint8_t>()); }

// Brings all state that depends on the mode into line with a change that has already happened; it
// sends no mode command itself. A call with the current mode returns before touching the trigger
// or sending signals.
void CameraZenta::CameraVideoModeChanged(VideoMode mode, bool notify) {
    const auto monitor = Monitor();
    const int old = videoMode_;
    const int current = static_cast<int>(mode);
    if (current == old) return;
    // Must come before the next line, which clears the trigger. One trigger serves one change, so
    // a caller making two changes in a row has to restore it in between.
    if (notify) Services().reports->ReportSwitchModeEvent(triggerType_, old, current);
    triggerType_ = Unknow;
    const bool leavingTracking = old == static_cast<int>(VideoMode::AutoComposition);
    const bool leavingWhiteboard = old == static_cast<int>(VideoMode::Whiteboard);
    // This flag and the next allow one failure signal for the entry just made; any other mode
    // withdraws it.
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
    // Once a tracking mode is entered, the search for persons is no longer needed.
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
    // An index of -1 means that no preset is selected.
    if (selected.valid && selected.video_mode != current) ptzPositionManager_->setCurItem(-1);
}

// The toggles leave tracking first; pressed in their own mode they go back to Normal.
void CameraZenta::ToggleVideoMode(TriggerType reason, VideoMode target, const char* text) {
    LOG(INFO) << text;
    triggerType_ = reason;
    // Taken before exitTrackingMode, which can change videoMode_; the comparison with the target
    // below needs the mode at the time of the click.
    const int old = videoMode_;
    if (IsTrackingMode(old) || trackRequest_ == 1) {
        exitTrackingMode();
        // Leaving tracking may have reset the trigger, and the second change, from Normal to the
        // target, needs it for its report.
        triggerType_ = reason;
    }
    VideoMode next = target;
    if (old == static_cast<int>(target)) {
        next = VideoMode::Normal;
        // Cleared before the command is sent, so a failure reported on the way out raises no
        // signal. CameraVideoModeChanged would clear it only after the camera accepts the change.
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
    // The flag is set by CameraVideoModeChanged on entry and used up here, so repeated reports
    // stay silent until the mode is entered again. While the setting suppresses the message, the
    // flag is left as it is.
    if (AppSettings::Instance()->ignoreWhiteboardError() || !whiteboardEntered_) return;
    whiteboardEntered_ = false;
    emit enterVideoModeFailed(kWhiteboardFailure);
}

void CameraZenta::OnDeskViewModeFailed() {
    if (AppSettings::Instance()->ignoreDeskViewError() || !deskViewEntered_) return;
    deskViewEntered_ = false;
    emit enterVideoModeFailed(kDeskViewFailure);
}

// The choice is stored even without a monitor. Switching off empties the list at once so that old
// boxes disappear; switching on shows nothing until OnDrawBoxes delivers a set.
void CameraZenta::setDrawRectsEnabled(bool enable) {
    const auto monitor = Monitor();
    drawRectsEnabled_ = enable;
    if (monitor) monitor->SetCheckDrawRects(enable);
    if (enable) return;
    drawRects_.clear();
    emit drawRectsChanged();
}

// Each call replaces the whole set, so an empty vector removes the boxes on show.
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
    // The result is only logged; no member is changed here in either case.
    if (extend->SwitchMscReadOnlyClass())
        LOG(INFO) << "switch msc read only class successfully!";
    else
        LOG(INFO) << "failed to switch msc read only class";
}

}  // namespace Webcam
