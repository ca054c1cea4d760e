// The gimbal command channel. Not available yet.
#include "win/uvc_camera_win.h"

// The record is left as the caller passed it, so it holds no version after the call.
bool WinUVCCameraExtendController::GetPTZVersionInfo(PTZVersionInfo*) {
    return ReportNotImplemented("GetPTZVersionInfo");
}

bool WinUVCCameraExtendController::SendGimbalCommand30() { return ReportNotImplemented("SendGimbalCommand30"); }

bool WinUVCCameraExtendController::QueryGimbalCommand30(int*) { return ReportNotImplemented("QueryGimbalCommand30"); }

// The bytes are not read, and no length is expected of the buffer.
bool WinUVCCameraExtendController::SendGimbalCommand32(const std::uint8_t*) {
    return ReportNotImplemented("SendGimbalCommand32");
}

bool WinUVCCameraExtendController::SendGimbalCommand41() { return ReportNotImplemented("SendGimbalCommand41"); }

// None of the three pointers is read or written, so the call exchanges nothing.
bool WinUVCCameraExtendController::ExchangeGimbalParam(bool*, std::uint8_t*, bool*, std::uint8_t, std::int32_t) {
    return ReportNotImplemented("ExchangeGimbalParam");
}
