// Preset positions of a camera: saving, recalling, renaming and deleting.
#include "camera/camera_zenta.h"

#include "modules/ThinkingData/data_reporter.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/json_helper.h"
#include "utilities/helper/toast_notifier.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <algorithm>

namespace Webcam {

namespace {

// Older firmware's gimbal positions are this many times finer than the stored ones.
constexpr int kPositionScale = 360;
// A position field that the video-mode command leaves as it is.
constexpr std::int32_t kUnsetPosition = 3610;

// A video-mode record that carries the mode alone until whiteboard data is added.
VideoModeInfo ModeOnlyInfo() {
    VideoModeInfo info;
    info.tilt = kUnsetPosition;
    info.pan = kUnsetPosition;
    info.roll = kUnsetPosition;
    info.zoom = 0;
    return info;
}

bool IsMode(int mode, VideoMode expected) { return mode == static_cast<int>(expected); }

}  // namespace

void CameraZenta::savePTZ(int index) { savePTZ(index, QString()); }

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
    if (IsMode(videoMode_, VideoMode::Whiteboard)) record.whiteboard_extend = whiteboardData_;
    record.video_mode = videoMode_;
    record.visible = true;
    record.valid = true;
    list.SetPosition(index, record);
    list.setCurItem(index);
    LOG(VERBOSE) << "saved ptz, p: " << record.pan << ", t: " << record.tilt << ", z: " << record.zoom
                 << ", roll: " << record.roll << ", video mode: " << record.video_mode << ", name: " << name;

    emit savedPTZCountChanged();
    JsonHelper::Instance()->Serialize();
    DataReporter::Instance()->ReportAddPresetEvent(videoMode_, list.ValidCount());
}

// Position, zoom and roll of the camera as a preset stores them; false (logged) when a read fails.
bool CameraZenta::ReadPresetPosition(uvc::UVCCameraExtendController& extend, PtzInfo* record) {
    if (Helper::IsNewPresetFirmware(version_)) {
        VideoMode mode = VideoMode::Normal;
        VideoModeInfo info = ModeOnlyInfo();
        if (!extend.GetVideoMode(&mode, &info)) {
            LOG(VERBOSE) << "faile to get video mode from uvc_extend";
            return false;
        }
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
    record->pan = tilt / kPositionScale;
    record->tilt = pan / kPositionScale;
    if (!IsMode(videoMode_, VideoMode::Overhead)) return true;

    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    std::int32_t roll = 0;
    if (!controller->GetRoll(&roll)) {
        LOG(VERBOSE) << "faile to get roll absolute value from uvc";
        return false;
    }
    record->roll = roll;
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
    PtzInfo row = ptzPositionManager_->At(index);
    row.name = name;
    row.renamed = true;
    ptzPositionManager_->SetPosition(index, row);
    LOG(VERBOSE) << "rename ptz, p: " << row.pan << ", t: " << row.tilt << ", z: " << row.zoom
                 << ", video mode: " << row.video_mode << ", name: " << name << ", index: " << index;
    JsonHelper::Instance()->Serialize();
}

void CameraZenta::delPTZ(int index) {
    ptzPositionManager_->Remove(index);
    JsonHelper::Instance()->Serialize();
    emit savedPTZCountChanged();
}

}  // namespace Webcam
