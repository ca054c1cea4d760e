#pragma once

// What the layers below the online services need of those above them, as narrow
// interfaces: for the model its developer switch, the preview's state and two commands,
// its usage reports, the settings file, the tone curve, the camera list and the firmware
// task's requests; the current camera (tone curve, camera files, video); for the video
// layer the window mode, the frame-rate switch and its reports; for the controller, the
// hotkeys and the QML helper the developer model and their reports. The program wires
// the real services once at start-up (WireCameraServices); until then every call does
// nothing, so no layer reaches up to the singletons by name.

#include <functional>
#include <string>

class QObject;

namespace Webcam {

class CameraZenta;
class Develop;

class DeveloperFlags {
public:
    virtual ~DeveloperFlags() = default;
    virtual bool printParamsFromCamera() = 0;
    // Whether the previewer logs its measured frame rate.
    virtual bool showFPS() = 0;
    // Calls changed, in context's thread, each time showFPS changes.
    virtual void OnShowFPSChanged(QObject* context, std::function<void()> changed) = 0;
    // The developer model the developer panel shows; created on the first call.
    virtual Develop* develop() = 0;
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

    // The video layer's. ReportCaptureEvent may be called from any thread.
    virtual void ReportPreviewChangeEvent(std::string reason, bool on) = 0;
    virtual void ReportCaptureEvent(int fileSizeKB, bool success) = 0;
    virtual void ReportRecordingEvent(bool start, std::string audioDevice, std::string endingReason, float fileSize,
                                      int duration) = 0;

    // The controller's, the hotkeys' and the QML helper's; the modes are CameraController::UIMode values.
    virtual void ReportCameraConnectionEvent() = 0;
    virtual void ReportWindowSwitchStatusEvent(int fromMode, int toMode) = 0;
    virtual void ReportCloseAppEvent(std::string method) = 0;
    virtual void ReportHotkeyEvent(std::string key, std::string function) = 0;
    virtual void ReportGestureTutorialEvent(bool visible) = 0;
    virtual void ReportShowAboutCollectionWindowEvent(bool isAboutWindow) = 0;
    virtual void ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow) = 0;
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
    // The camera that panels, hotkeys, files and reports work on; null when there is none.
    virtual CameraZenta* current() = 0;
    // Calls changed, in context's thread, each time another camera becomes the current one.
    virtual void OnCurrentChanged(QObject* context, std::function<void()> changed) = 0;
};

// Which surface the user has in front of them.
class WindowMode {
public:
    virtual ~WindowMode() = default;
    // A CameraController::UIMode value.
    virtual int curUIMode() = 0;
    // Both windows are hidden.
    virtual bool inSystemTray() = 0;
};

// One object can stand for every service at once (the program's wiring, the unwired default).
class EveryCameraService : public DeveloperFlags,
                           public PreviewAccess,
                           public UsageReports,
                           public CameraSettingsStore,
                           public ToneCurve,
                           public CameraList,
                           public WindowMode,
                           public FirmwareOnline {};

struct CameraServices {
    DeveloperFlags* developer = nullptr;
    PreviewAccess* preview = nullptr;
    UsageReports* reports = nullptr;
    CameraSettingsStore* settings = nullptr;
    ToneCurve* toneCurve = nullptr;
    CameraList* cameras = nullptr;
    WindowMode* windows = nullptr;
    FirmwareOnline* online = nullptr;
};

// Replaces the wired services; a null member falls back to doing nothing.
void SetCameraServices(const CameraServices& services);
// The wired services; every member is set.
const CameraServices& Services();

}  // namespace Webcam
