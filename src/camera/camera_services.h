#pragma once

// What the camera model needs of the services above it: the developer switches, the
// preview's state and its two commands, the usage reports the model sends (its firmware
// task's included), the saved camera settings, the tone curve and a new look at the
// camera list, and the firmware task's requests to the upgrade service. The program wires the real services once at
// start-up (WireCameraServices); until then every call does nothing, so the model
// never reaches up to the singletons by name.

#include <string>

namespace Webcam {

class DeveloperFlags {
public:
    virtual ~DeveloperFlags() = default;
    virtual bool printParamsFromCamera() = 0;
};

class PreviewAccess {
public:
    virtual ~PreviewAccess() = default;
    // No preview was ever opened, or it is gone with its camera.
    virtual bool previewIsNull() = 0;
    virtual bool isPreviewing() = 0;
    virtual bool isVerticalResolution() = 0;
    virtual void closePreview() = 0;
    virtual void resetPreviewer() = 0;
};

class UsageReports {
public:
    virtual ~UsageReports() = default;
    virtual void ReportAdjustCameraEvent(bool reset) = 0;
    virtual void ReportAdjustImageEvent(bool reset) = 0;
    virtual void ReportSwitchModeEvent(int trigger, int lastMode, int currentMode) = 0;
    virtual void ReportAddPresetEvent(int mode, int presetCount) = 0;
    virtual void ReportClickPresetEvent(int mode) = 0;
    virtual void ReportResetPTZEvent() = 0;
    virtual void ReportZoomEvent(std::string method, int startZoom, int endZoom) = 0;
    virtual void ReportStartDownloadingFirmwareEvent(std::string newVersion) = 0;
    virtual void ReportStartUpdateEvent() = 0;
    virtual void ReportFinishUpdateEvent(bool success, long long uploadMs, long long updateMs, std::string oldVersion,
                                         std::string reason) = 0;
};

class CameraSettingsStore {
public:
    virtual ~CameraSettingsStore() = default;
    // Writes every camera's settings file.
    virtual void Save() = 0;
};

class ToneCurve {
public:
    virtual ~ToneCurve() = default;
    virtual void InitSpline() = 0;
    virtual void resetControlPoint() = 0;
};

class FirmwareUpgradeTask;

// The firmware task's requests to the upgrade service and the driver installer.
class FirmwareOnline {
public:
    virtual ~FirmwareOnline() = default;
    virtual void CheckNewFirmware(FirmwareUpgradeTask* task) = 0;
    virtual void DownloadFirmware(FirmwareUpgradeTask* task) = 0;
    virtual void RunDriverInstaller() = 0;
};

class CameraList {
public:
    virtual ~CameraList() = default;
    // Looks at the connected cameras again (a camera given back after a failed flash).
    virtual void Refresh() = 0;
};

struct CameraServices {
    DeveloperFlags* developer = nullptr;
    PreviewAccess* preview = nullptr;
    UsageReports* reports = nullptr;
    CameraSettingsStore* settings = nullptr;
    ToneCurve* toneCurve = nullptr;
    CameraList* cameras = nullptr;
    FirmwareOnline* online = nullptr;
};

// Replaces the wired services; a null member falls back to doing nothing.
void SetCameraServices(const CameraServices& services);
// The wired services; every member is set.
const CameraServices& Services();

}  // namespace Webcam
