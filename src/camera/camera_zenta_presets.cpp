// Preset positions of a camera: saving, recalling, renaming and deleting.
#include "camera/camera_zenta.h"

#include "camera/camera_monitor.h"
#include "camera/camera_services.h"
#include "camera/camera_timing.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <algorithm>

namespace Webcam {

namespace {

// Older firmware's gimbal positions are this many times finer than the stored ones.
constexpr int kPositionScale = 360;
// Older firmware needs this long to leave overhead mode before the gimbal moves.
constexpr int kLeaveOverheadDelayMs = 500;

// Modes are kept as plain ints in videoMode_ and PtzInfo, hence the cast on the enum.
bool IsMode(int mode, VideoMode expected) { return mode == static_cast<int>(expected); }

}  // namespace

void CameraZenta::savePTZ(int index) { savePTZ(index, QString()); }

// An empty name asks for a new preset, which gets a default name and a free row; a given name
// writes to the row at index, even when the list is full. The camera is read before the list is
// touched, so a failed read changes nothing.
void CameraZenta::savePTZ(int index, QString name) {
    if (!ptzPositionManager_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    PtzPositionManager& list = *ptzPositionManager_;
    LOG(VERBOSE) << "index: " << index << ", name: " << name;
    if (index < 0) return;
    if (index >= list.MaxCount() || (list.ValidCount() == list.MaxCount() && name.isEmpty())) {
        LOG(VERBOSE) << "index: " << index << " out of range! valid size: " << list.ValidCount();
        ToastNotifier* toast = ToastNotifier::Instance();
        toast->setToastDesc(PresetLimitText());
        emit toast->toastDescChanged();
        return;
    }
    // A new preset takes the first free row: a gap would hide the presets after it.
    if (name.isEmpty()) index = std::min(index, list.FirstFreeRow());

    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    PtzInfo record;
    if (!ReadPresetPosition(*extend, &record)) return;

    if (name.isEmpty()) {
        name = list.DefaultName();
        LOG(INFO) << "new name: " << name;
    }
    record.name = name;
    // The smaller size bounds the copy: 50 bytes are cut to 36, while 20 fill only the start and
    // leave the rest as PtzInfo initialised it.
    if (IsMode(videoMode_, VideoMode::Whiteboard)) {
        // A preset keeps exactly the 36 bytes that a recall sends with the position.
        const size_t count = std::min(whiteboardData_.size(), record.whiteboard_extend.size());
        std::copy_n(whiteboardData_.begin(), count, record.whiteboard_extend.begin());
    }
    record.video_mode = videoMode_;
    record.visible = true;
    record.valid = true;
    // The row has to be in the list before Save and before the count is reported.
    list.SetPosition(index, record);
    list.setCurItem(index);
    LOG(VERBOSE) << "saved ptz, p: " << record.pan << ", t: " << record.tilt << ", z: " << record.zoom
                 << ", roll: " << record.roll << ", video mode: " << record.video_mode << ", name: " << name;

    emit savedPTZCountChanged();
    Services().settings->Save();
    Services().reports->ReportAddPresetEvent(videoMode_, list.ValidCount());
}

// Position, zoom and roll of the camera as a preset stores them; false (logged) when a read fails.
bool CameraZenta::ReadPresetPosition(uvc::UVCCameraExtendController& extend, PtzInfo* record) {
    if (Helper::IsNewPresetFirmware(version())) {
        VideoMode mode = VideoMode::Normal;
        VideoModeInfo info = CameraMonitor::EmptyModeInfo();
        if (!extend.GetVideoMode(&mode, &info)) {
            LOG(VERBOSE) << "faile to get video mode from uvc_extend";
            return false;
        }
        // In these modes the record gets 0 instead of the camera's current zoom. The test uses
        // videoMode_, not the mode just read.
        const bool cameraZooms = IsMode(videoMode_, VideoMode::Whiteboard) ||
                                 (IsMode(videoMode_, VideoMode::AutoComposition) && aiZoomChecked_);
        record->zoom = cameraZooms ? 0 : info.zoom;
        // The stored pan and tilt travel crosswise to the command's fields.
        record->pan = info.tilt;
        record->tilt = info.pan;
        record->roll = info.roll;
        return true;
    }

    int pan = 0;
    int tilt = 0;
    if (!extend.GetPanTiltPosition(&pan, &tilt)) {
        LOG(VERBOSE) << "faile to get pan tilt absolute value from uvc_extend";
        return false;
    }
    LOG(INFO) << "get pt info from uvc_extend! pan: " << pan << ", tilt: " << tilt;
    record->zoom = zoomInfo_.value;
    // Integer division drops the remainder: a camera pan of 7300 is stored as tilt 20, and
    // RecallInSteps sends 20 * 360 = 7200 back.
    record->pan = tilt / kPositionScale;
    record->tilt = pan / kPositionScale;
    // Roll is read in overhead mode only, the one mode where RecallInSteps sends it.
    if (!IsMode(videoMode_, VideoMode::Overhead)) return true;

    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    std::int32_t roll = 0;
    // A camera without roll support keeps 0 and still counts as read; only a failed read gives up
    // the preset.
    if (controller->IsRollSupported() && !controller->GetRoll(&roll)) {
        LOG(VERBOSE) << "faile to get roll absolute value from uvc";
        return false;
    }
    record->roll = roll;
    return true;
}

void CameraZenta::usePTZ(int index) {
    const auto extend = GetExtendController();
    const auto monitor = Monitor();
    if (!extend || !monitor) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    LOG(VERBOSE) << "begin usePTZ, index: " << index;
    // The rows from 0 to ValidCount - 1 are the ones that can be recalled; any other index only
    // gets logged.
    if (index >= 0 && index < ptzPositionManager_->ValidCount()) {
        monitor->SetCheckTrack(false);
        gettingTrackObjs_ = false;
        // A copy, so the recall and the report after it use the same values even if the row
        // changes meanwhile.
        const PtzInfo preset = ptzPositionManager_->At(index);
        const bool applied = Helper::IsNewPresetFirmware(version()) ? RecallInOneStep(*extend, index, preset)
                                                                   : RecallInSteps(*monitor, index, preset);
        // Both recall methods select the row themselves, and only on success, so a refused recall
        // leaves the selection alone and goes unreported.
        if (!applied) return;
        Services().reports->ReportClickPresetEvent(preset.video_mode);
    }
    LOG(INFO) << "end usePTZ, index: " << index;
}

// Newer firmware takes mode, position, roll and zoom in one video-mode command.
bool CameraZenta::RecallInOneStep(uvc::UVCCameraExtendController& extend, int index, const PtzInfo& preset) {
    // Tested before any command goes out, so the camera keeps its current mode and position.
    if (Services().preview->isVerticalResolution() && IsMode(preset.video_mode, VideoMode::DeskView)) {
        LOG(INFO) << "can`t use deskview on vertical resolution!!!";
        return false;
    }
    VideoModeInfo info = CameraMonitor::EmptyModeInfo();
    info.whiteboard_extenddata = preset.whiteboard_extend;
    // Turns the crosswise storage of ReadPresetPosition back: a tilt read as 30 was stored as pan
    // 30 and returns as tilt 30.
    info.tilt = preset.pan;
    info.pan = preset.tilt;
    info.roll = preset.roll;
    info.zoom = IsMode(preset.video_mode, VideoMode::Whiteboard) ? 0 : static_cast<std::int16_t>(preset.zoom);
    if (!extend.SetVideoMode(static_cast<VideoMode>(preset.video_mode), info)) {
        LOG(VERBOSE) << "failed to set video mode: " << preset.video_mode;
        return false;
    }
    // zoomInfo_ has not been updated here, so it still supplies the zoom before the recall.
    Services().reports->ReportZoomEvent("preset", zoomInfo_.value, preset.zoom);
    triggerType_ = Preset;
    ptzPositionManager_->setCurItem(index);
    LOG(INFO) << "use ptz, p: " << info.pan << ", t: " << info.tilt << ", z: " << info.zoom << ", roll: " << info.roll
              << ", video mode: " << preset.video_mode;
    return true;
}

// Older firmware: the gimbal position, then the mode through the monitor, then the zoom.
bool CameraZenta::RecallInSteps(CameraMonitor& monitor, int index, const PtzInfo& preset) {
    const int mode = preset.video_mode;
    // A preset that is itself in overhead mode skips this detour and its wait.
    if (IsMode(videoMode_, VideoMode::Overhead) && !IsMode(mode, VideoMode::Overhead)) {
        setVideoModeToCamera(VideoMode::Normal);
        GetCameraTiming().sleep(kLeaveOverheadDelayMs);
    }

    // A whiteboard preset sends its stored bytes with the mode and no separate position, roll or
    // zoom.
    if (IsMode(mode, VideoMode::Whiteboard)) {
        if (videoMode_ != mode) triggerType_ = Preset;
        setVideoModeToCamera(VideoMode::Whiteboard, preset.whiteboard_extend);
        ptzPositionManager_->setCurItem(index);
        return true;
    }

    // Crosswise again and scaled back to camera units: stored tilt 20 goes out as pan 7200.
    monitor.SetPanTilt(static_cast<long>(preset.tilt) * kPositionScale, static_cast<long>(preset.pan) * kPositionScale);
    VideoModeInfo info = CameraMonitor::EmptyModeInfo();
    if (IsMode(mode, VideoMode::Overhead)) {
        monitor.SetRoll(preset.roll);
        info.zoom = static_cast<std::int16_t>(preset.zoom);
        if (videoMode_ != mode) triggerType_ = Preset;
        // The monitor sets the zoom once the camera is in overhead mode.
        monitor.SetPresetPosition(VideoMode::Overhead, info);
        ptzPositionManager_->setCurItem(index);
        return true;
    }
    // autoTrackClicked gets the trigger as its argument, so triggerType_ is not set here.
    if (IsMode(mode, VideoMode::AutoComposition)) {
        LOG(INFO) << "enter track from preset position";
        autoTrackClicked(Preset);
    } else {
        info.zoom = -1;
        if (videoMode_ != mode) triggerType_ = Preset;
        monitor.SetPresetPosition(static_cast<VideoMode>(mode), info);
    }
    Services().reports->ReportZoomEvent("preset", zoomInfo_.value, preset.zoom);
    // Turns camera units into the fraction setZoom expects: min 100, max 400 and preset zoom 250
    // give 150 / 300 = 0.5. A range of 0 would divide by zero and gives 0.0 instead.
    const double range = static_cast<double>(zoomInfo_.max - zoomInfo_.min);
    setZoom(range == 0 ? 0.0 : (preset.zoom - zoomInfo_.min) / range);
    // Selected last, because setZoom may deselect the current preset when its zoom differs from
    // the new one.
    ptzPositionManager_->setCurItem(index);
    return true;
}

void CameraZenta::renamePTZ(int index, QString name) {
    if (index < 0) {
        LOG(VERBOSE) << "index: " << index << " error";
        return;
    }
    if (!ptzPositionManager_) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // Only saved presets have a name to change; renaming an empty row would store a hidden one.
    if (index >= ptzPositionManager_->ValidCount()) {
        LOG(VERBOSE) << "index: " << index << " error";
        return;
    }
    // Changes a copy of the row and writes it back whole, so position, mode and whiteboard bytes
    // stay as saved.
    PtzInfo row = ptzPositionManager_->At(index);
    row.name = name;
    row.renamed = true;
    ptzPositionManager_->SetPosition(index, row);
    LOG(VERBOSE) << "rename ptz, p: " << row.pan << ", t: " << row.tilt << ", z: " << row.zoom
                 << ", video mode: " << row.video_mode << ", name: " << name << ", index: " << index;
    Services().settings->Save();
}

void CameraZenta::delPTZ(int index) {
    // Save comes after Remove so that the stored settings no longer hold the row.
    ptzPositionManager_->Remove(index);
    Services().settings->Save();
    emit savedPTZCountChanged();
}

}  // namespace Webcam
