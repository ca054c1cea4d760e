// Standard controls of the camera. Not available yet.
#include "win/uvc_camera_win.h"

bool WinUVCCameraController::GetMediaFormats(std::vector<UVCVideoFormat>*) {
    return ReportNotImplemented("GetMediaFormats");
}

bool WinUVCCameraController::SetPanTiltSpeed(ValuePair, ValuePair) { return ReportNotImplemented("SetPanTiltSpeed"); }

bool WinUVCCameraController::GetPanTiltSpeed(ValuePair*, ValuePair*) { return ReportNotImplemented("GetPanTiltSpeed"); }

bool WinUVCCameraController::GetPanTiltInfo(CameraControlInfo*, CameraControlInfo*) {
    return ReportNotImplemented("GetPanTiltInfo");
}

bool WinUVCCameraController::SetPanTiltPosition(std::int32_t, std::int32_t) {
    return ReportNotImplemented("SetPanTiltPosition");
}

bool WinUVCCameraController::SetPowerLineFrequency(std::int32_t) {
    return ReportNotImplemented("SetPowerLineFrequency");
}

bool WinUVCCameraController::GetPowerLineFrequency(std::int32_t*) {
    return ReportNotImplemented("GetPowerLineFrequency");
}

bool WinUVCCameraController::GetZoomInfo(CameraControlInfo*) { return ReportNotImplemented("GetZoomInfo"); }

bool WinUVCCameraController::GetZoom(std::int32_t*) { return ReportNotImplemented("GetZoom"); }

bool WinUVCCameraController::SetZoom(std::int32_t) { return ReportNotImplemented("SetZoom"); }

bool WinUVCCameraController::GetFocusInfo(CameraControlInfo*) { return ReportNotImplemented("GetFocusInfo"); }

bool WinUVCCameraController::GetFocus(std::int32_t*) { return ReportNotImplemented("GetFocus"); }

bool WinUVCCameraController::SetFocus(std::int32_t) { return ReportNotImplemented("SetFocus"); }

bool WinUVCCameraController::GetAutoFocus(bool*) { return ReportNotImplemented("GetAutoFocus"); }

bool WinUVCCameraController::EnableAutoFocus(bool) { return ReportNotImplemented("EnableAutoFocus"); }

bool WinUVCCameraController::GetRollInfo(CameraControlInfo*) { return ReportNotImplemented("GetRollInfo"); }

bool WinUVCCameraController::GetRoll(std::int32_t*) { return ReportNotImplemented("GetRoll"); }

bool WinUVCCameraController::SetRoll(std::int32_t) { return ReportNotImplemented("SetRoll"); }

bool WinUVCCameraController::GetShutterList(std::vector<std::int32_t>*) {
    return ReportNotImplemented("GetShutterList");
}

bool WinUVCCameraController::SetShutter(std::int32_t) { return ReportNotImplemented("SetShutter"); }

bool WinUVCCameraController::GetShutter(std::int32_t*) { return ReportNotImplemented("GetShutter"); }

bool WinUVCCameraController::EnableAutoExposure(bool) { return ReportNotImplemented("EnableAutoExposure"); }

bool WinUVCCameraController::GetAutoExposure(bool*) { return ReportNotImplemented("GetAutoExposure"); }

bool WinUVCCameraController::GetBrightnessInfo(CameraControlInfo*) { return ReportNotImplemented("GetBrightnessInfo"); }

bool WinUVCCameraController::SetBrightness(std::int16_t) { return ReportNotImplemented("SetBrightness"); }

bool WinUVCCameraController::GetBrightnessValue(std::int16_t*) { return ReportNotImplemented("GetBrightnessValue"); }

bool WinUVCCameraController::GetContrastInfo(CameraControlInfo*) { return ReportNotImplemented("GetContrastInfo"); }

bool WinUVCCameraController::SetContrast(std::uint16_t) { return ReportNotImplemented("SetContrast"); }

bool WinUVCCameraController::GetContrastValue(std::uint16_t*) { return ReportNotImplemented("GetContrastValue"); }

bool WinUVCCameraController::GetSaturationInfo(CameraControlInfo*) { return ReportNotImplemented("GetSaturationInfo"); }

bool WinUVCCameraController::SetSaturation(std::uint16_t) { return ReportNotImplemented("SetSaturation"); }

bool WinUVCCameraController::GetSaturationValue(std::uint16_t*) { return ReportNotImplemented("GetSaturationValue"); }

bool WinUVCCameraController::GetSharpnessInfo(CameraControlInfo*) { return ReportNotImplemented("GetSharpnessInfo"); }

bool WinUVCCameraController::SetSharpness(std::uint16_t) { return ReportNotImplemented("SetSharpness"); }

bool WinUVCCameraController::GetSharpnessValue(std::uint16_t*) { return ReportNotImplemented("GetSharpnessValue"); }

bool WinUVCCameraController::GetWhiteBalanceInfo(CameraControlInfo*) {
    return ReportNotImplemented("GetWhiteBalanceInfo");
}

bool WinUVCCameraController::SetWhiteBalance(std::uint16_t) { return ReportNotImplemented("SetWhiteBalance"); }

bool WinUVCCameraController::GetWhiteBalanceValue(std::uint16_t*) {
    return ReportNotImplemented("GetWhiteBalanceValue");
}

bool WinUVCCameraController::EnableAutoWhiteBalance(bool) { return ReportNotImplemented("EnableAutoWhiteBalance"); }

bool WinUVCCameraController::GetAutoWhiteBalance(bool*) { return ReportNotImplemented("GetAutoWhiteBalance"); }
