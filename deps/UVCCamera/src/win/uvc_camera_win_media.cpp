// Disk ejection, frame grabber and microphone recorder. Not available yet.
#include "win/uvc_camera_win.h"

bool WinUVCCameraExtendController::EjectDisk(const std::string&) { return ReportNotImplemented("EjectDisk"); }

// The callback is not kept, so no frame will ever arrive through it.
bool WinUVCCameraExtendController::StartFrameCapture(FrameCallback) {
    return ReportNotImplemented("StartFrameCapture");
}

// StartFrameCapture sets nothing up, so there is nothing to undo.
bool WinUVCCameraExtendController::StopFrameCapture() { return ReportNotImplemented("StopFrameCapture"); }

// The string is not used and no recording begins.
bool WinUVCCameraExtendController::StartAudioRecord(const std::string&) {
    return ReportNotImplemented("StartAudioRecord");
}

bool WinUVCCameraExtendController::StopAudioRecord() { return ReportNotImplemented("StopAudioRecord"); }
