/*
 * Keeps one process-wide table of camera service pointers, which callers read through Services()
 * and replace through SetCameraServices(). Each table passes through WithDefaults() before it is
 * stored, so the eight pointers it checks are non-null even before anything has been wired. Gaps
 * are filled with a shared object whose methods do nothing and return false, zero or null.
 */
#include "camera/camera_services.h"

#include <mutex>

namespace Webcam {

namespace {

// What an unwired model gets: nothing happens, nothing is reported.
class Unwired final : public EveryCameraService {
public:
    bool printParamsFromCamera() override { return false; }
    bool showFPS() override { return false; }
    // The callback is dropped, not stored or run once, so a subscriber made before wiring hears
    // nothing even after a real service is set.
    void OnShowFPSChanged(QObject*, std::function<void()>) override {}
    // The service pointer is non-null, but this result is not: callers still have to check it, as
    // with current().
    Develop* develop() override { return nullptr; }
    bool previewIsNull() override { return true; }
    bool isPreviewing() override { return false; }
    bool isVerticalResolution() override { return false; }
    void closePreview() override {}
    void resetPreviewer() override {}
    void ReportAdjustCameraEvent(bool) override {}
    void ReportAdjustImageEvent(bool) override {}
    void ReportSwitchModeEvent(int, int, int) override {}
    void ReportAddPresetEvent(int, int) override {}
    void ReportClickPresetEvent(int) override {}
    void ReportResetPTZEvent() override {}
    void ReportZoomEvent(std::string, int, int) override {}
    void ReportStartDownloadingFirmwareEvent(std::string) override {}
    void ReportStartUpdateEvent() override {}
    void ReportFinishUpdateEvent(bool, long long, long long, std::string, std::string) override {}
    void ReportPreviewChangeEvent(std::string, bool) override {}
    void ReportCaptureEvent(int, bool) override {}
    void ReportRecordingEvent(bool, std::string, std::string, float, int) override {}
    void ReportCameraConnectionEvent() override {}
    void ReportWindowSwitchStatusEvent(int, int) override {}
    void ReportCloseAppEvent(std::string) override {}
    void ReportHotkeyEvent(std::string, std::string) override {}
    void ReportGestureTutorialEvent(bool) override {}
    void ReportShowAboutCollectionWindowEvent(bool) override {}
    void ReportAboutCollectionClickEvent(bool, bool) override {}
    void Refresh() override {}
    CameraZenta* current() override { return nullptr; }
    void OnCurrentChanged(QObject*, std::function<void()>) override {}
    int curUIMode() override { return 0; }
    bool inSystemTray() override { return false; }
    // The task is left untouched, so a caller waiting for it to change would wait forever.
    void CheckNewFirmware(FirmwareUpgradeTask*) override {}
    void DownloadFirmware(FirmwareUpgradeTask*) override {}
    void RunDriverInstaller() override {}
    void Save() override {}
    void InitSpline() override {}
    void resetControlPoint() override {}
};

// One stateless object can fill all eight slots at once. Being a function-local static, it is
// built on first use, whatever the initialization order of other files.
Unwired& UnwiredServices() {
    static Unwired unwired;
    return unwired;
}

CameraServices WithDefaults(const CameraServices& services) {
    CameraServices complete = services;
    Unwired& none = UnwiredServices();
    if (!complete.developer) complete.developer = &none;
    if (!complete.preview) complete.preview = &none;
    if (!complete.reports) complete.reports = &none;
    if (!complete.settings) complete.settings = &none;
    if (!complete.toneCurve) complete.toneCurve = &none;
    if (!complete.cameras) complete.cameras = &none;
    if (!complete.windows) complete.windows = &none;
    if (!complete.online) complete.online = &none;
    return complete;
}

CameraServices& Current() {
    static CameraServices current = WithDefaults(CameraServices());
    return current;
}

}  // namespace

// Replaces the whole table rather than merging: setting only preview and later only reports leaves
// preview back on the do-nothing object.
void SetCameraServices(const CameraServices& services) { Current() = WithDefaults(services); }

// The reference is to the live table, so one kept by a caller shows later replacements, while a
// pointer copied out of it does not.
const CameraServices& Services() { return Current(); }

}  // namespace Webcam
