// Extension-unit commands for exposure, motion and the USB personality. Not
// available yet.
#include "win/uvc_camera_win.h"

// The parameter has no name because nothing reads it. The call passes its own name to
// ReportNotImplemented and returns that result.
bool WinUVCCameraExtendController::SetExposureCompensation(float) {
    return ReportNotImplemented("SetExposureCompensation");
}

// The pointer is never written through, so the caller's variable keeps its earlier content.
bool WinUVCCameraExtendController::GetExposureCompensation(float*) {
    return ReportNotImplemented("GetExposureCompensation");
}

bool WinUVCCameraExtendController::SetIso(int) { return ReportNotImplemented("SetIso"); }

bool WinUVCCameraExtendController::GetIso(std::int16_t*) { return ReportNotImplemented("GetIso"); }

// WinUVCCameraController has a method of the same name that works on the iris and exposure
// controls; this one reaches neither.
bool WinUVCCameraExtendController::EnableAutoExposure(bool) { return ReportNotImplemented("EnableAutoExposure"); }

bool WinUVCCameraExtendController::GetAutoExposure(bool*) { return ReportNotImplemented("GetAutoExposure"); }

// The curve is taken by reference but not looked at or stored, so GetExposureCurve has nothing to
// give back.
bool WinUVCCameraExtendController::SetExposureCurve(const ExposureCurveData&) {
    return ReportNotImplemented("SetExposureCurve");
}

bool WinUVCCameraExtendController::GetExposureCurve(ExposureCurveData*) {
    return ReportNotImplemented("GetExposureCurve");
}

bool WinUVCCameraExtendController::SetPanTiltSpeed(PanTiltSpeed, PanTiltSpeed) {
    return ReportNotImplemented("SetPanTiltSpeed");
}

// Neither pointer is written. The controller class has a working method of this name, which takes
// value pairs.
bool WinUVCCameraExtendController::GetPanTiltSpeed(int*, int*) { return ReportNotImplemented("GetPanTiltSpeed"); }

bool WinUVCCameraExtendController::GetPanTiltPosition(int*, int*) { return ReportNotImplemented("GetPanTiltPosition"); }

// No move is requested here, whatever the two numbers are.
bool WinUVCCameraExtendController::SetPanTiltPosition(int, int) { return ReportNotImplemented("SetPanTiltPosition"); }

bool WinUVCCameraExtendController::SetCenterBias(std::int16_t, std::int16_t) {
    return ReportNotImplemented("SetCenterBias");
}

bool WinUVCCameraExtendController::GetCenterBias(std::int16_t*, std::int16_t*) {
    return ReportNotImplemented("GetCenterBias");
}

// All three outputs stay untouched, so callers must not use them as a resolution.
bool WinUVCCameraExtendController::GetCameraResolution(int*, int*, std::int16_t*) {
    return ReportNotImplemented("GetCameraResolution");
}

bool WinUVCCameraExtendController::EnableAudioDenoise(bool) { return ReportNotImplemented("EnableAudioDenoise"); }

bool WinUVCCameraExtendController::GetAudioDenoise(bool*) { return ReportNotImplemented("GetAudioDenoise"); }

// This and the three switches below issue no command of their own, so the camera stays in its
// present mode.
bool WinUVCCameraExtendController::SwitchSimpleClass() { return ReportNotImplemented("SwitchSimpleClass"); }

bool WinUVCCameraExtendController::SwitchMscReadOnlyClass() { return ReportNotImplemented("SwitchMscReadOnlyClass"); }

// The flag behind the pointer is neither read nor written.
bool WinUVCCameraExtendController::SwitchPhotoMode(bool*) { return ReportNotImplemented("SwitchPhotoMode"); }

bool WinUVCCameraExtendController::SwitchStorageMode() { return ReportNotImplemented("SwitchStorageMode"); }
