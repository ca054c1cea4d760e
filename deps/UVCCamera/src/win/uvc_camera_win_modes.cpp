// Extension-unit commands for video modes, tracking, gestures and the feature
// word. Not available yet.
#include "win/uvc_camera_win.h"

// Neither the mode nor its details are checked, sent or remembered.
bool WinUVCCameraExtendController::SetVideoMode(VideoMode, const VideoModeInfo&) {
    return ReportNotImplemented("SetVideoMode");
}

// Both outputs keep the caller's content, so a mode read from them afterwards is not the camera's.
bool WinUVCCameraExtendController::GetVideoMode(VideoMode*, VideoModeInfo*) {
    return ReportNotImplemented("GetVideoMode");
}

bool WinUVCCameraExtendController::SetCompositionStyle(int) { return ReportNotImplemented("SetCompositionStyle"); }

bool WinUVCCameraExtendController::GetCompositionStyle(int*) { return ReportNotImplemented("GetCompositionStyle"); }

bool WinUVCCameraExtendController::SetTrackingSpeed(int) { return ReportNotImplemented("SetTrackingSpeed"); }

bool WinUVCCameraExtendController::GetTrackingSpeed(int*) { return ReportNotImplemented("GetTrackingSpeed"); }

// The vector is not even cleared: entries from before the call are still in it afterwards.
bool WinUVCCameraExtendController::GetTrackObjList(std::vector<UVCRect>*) {
    return ReportNotImplemented("GetTrackObjList");
}

// The pointer is not followed, so no element count is laid down here.
bool WinUVCCameraExtendController::SetTrackTarget(const float*) { return ReportNotImplemented("SetTrackTarget"); }

bool WinUVCCameraExtendController::SetDrawBoxType(int) { return ReportNotImplemented("SetDrawBoxType"); }

// Leaves both the number and the list alone, as GetTrackObjList does with its list.
bool WinUVCCameraExtendController::GetDrawBoxInfo(int*, std::vector<DrawBoxInfo>*) {
    return ReportNotImplemented("GetDrawBoxInfo");
}

bool WinUVCCameraExtendController::EnableGestureWork(int, bool) { return ReportNotImplemented("EnableGestureWork"); }

// The map is neither cleared nor filled, so a missing key says nothing about a gesture.
bool WinUVCCameraExtendController::GetGestureStatus(std::map<int, bool>*) {
    return ReportNotImplemented("GetGestureStatus");
}

bool WinUVCCameraExtendController::SetGestureConfig(int, int) { return ReportNotImplemented("SetGestureConfig"); }

bool WinUVCCameraExtendController::GetGestureConfig(std::map<int, int>*) {
    return ReportNotImplemented("GetGestureConfig");
}

// Both arguments are dropped, so no state changes that GetExtendFuncStatus could report.
bool WinUVCCameraExtendController::EnableExtendFuncWork(int, bool) {
    return ReportNotImplemented("EnableExtendFuncWork");
}

bool WinUVCCameraExtendController::GetExtendFuncStatus(std::map<int, bool>*) {
    return ReportNotImplemented("GetExtendFuncStatus");
}

// Does not go through EnableGestureWork; it reports under its own name.
bool WinUVCCameraExtendController::EnableAllGestures(bool) { return ReportNotImplemented("EnableAllGestures"); }

bool WinUVCCameraExtendController::SetRegionMode(int) { return ReportNotImplemented("SetRegionMode"); }

// Neither the number nor the region record is written.
bool WinUVCCameraExtendController::GetRegionInfo(int*, RegionInfo*) { return ReportNotImplemented("GetRegionInfo"); }
