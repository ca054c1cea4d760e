#pragma once

// What the camera model needs of the services above it: the developer switches, the
// preview's state and its two commands, the usage reports the model sends, the saved
// camera settings and the tone curve. The program wires the real services once at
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

struct CameraServices {
    DeveloperFlags* developer = nullptr;
    PreviewAccess* preview = nullptr;
    UsageReports* reports = nullptr;
    CameraSettingsStore* settings = nullptr;
    ToneCurve* toneCurve = nullptr;
};

// Replaces the wired services; a null member falls back to doing nothing.
void SetCameraServices(const CameraServices& services);
// The wired services; every member is set.
const CameraServices& Services();

}  // namespace Webcam
