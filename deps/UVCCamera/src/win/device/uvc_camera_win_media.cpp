// Disk ejection, frame grabber and microphone recorder of the extension controller.
#include "uvc_log.h"
#include "win/device/disk_helper.h"
#include "win/uvc_camera_win.h"

// The volume name is resolved to a disk number first; a negative number ends the call, so
// EjectUsbDisk is not reached without a disk.
bool WinUVCCameraExtendController::EjectDisk(const std::string& volume) {
    const int disk_number = GetDiskNumberByVolumeName(volume);
    if (disk_number < 0) return false;
    return EjectUsbDisk(disk_number);
}

bool WinUVCCameraExtendController::StartFrameCapture(FrameCallback callback) {
    return video_capture_->Start(filter_.entry(), std::move(callback));
}

bool WinUVCCameraExtendController::StopFrameCapture() { return video_capture_->Stop(); }

bool WinUVCCameraExtendController::StartAudioRecord(const std::string& path) {
    // Recording starts only on an opened device, so a failed open leaves path unused.
    if (!audio_recorder_->OpenAudioDevice()) {
        UVC_LOG(INFO) << "open audio device failed";
        return false;
    }
    audio_recorder_->StartRecord(path);
    return true;
}

bool WinUVCCameraExtendController::StopAudioRecord() {
    // Undoes StartAudioRecord in reverse: recording ends before the device under it closes.
    audio_recorder_->StopRecord();
    audio_recorder_->CloseAudioDevice();
    return true;
}
