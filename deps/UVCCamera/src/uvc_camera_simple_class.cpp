// Simple-class USB operations of the extension controller: the firmware upload,
// photo and log downloads and the USB speed test. Not available yet.
#include "uvc_camera_imp.h"

PhotoFiles UVCCameraExtendControllerImp::TakePhoto(const std::string&, const std::string&) {
    ReportNotImplemented("TakePhoto");
    return {};
}

int UVCCameraExtendControllerImp::DownLoadLogFile(const std::string&) {
    ReportNotImplemented("DownLoadLogFile");
    return -1;
}

bool UVCCameraExtendControllerImp::StartUSBSpeedTest(int, SpeedTestCallback) {
    return ReportNotImplemented("StartUSBSpeedTest");
}

bool UVCCameraExtendControllerImp::StopUSBSpeedTest(int*) { return ReportNotImplemented("StopUSBSpeedTest"); }

void UVCCameraExtendControllerImp::EnableSimpleClass(bool) { ReportNotImplemented("EnableSimpleClass"); }

bool UVCCameraExtendControllerImp::FirmwareUpgrade(const std::string&, FirmwareUpgradeCallback) {
    return ReportNotImplemented("FirmwareUpgrade");
}
