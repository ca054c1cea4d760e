/*
 * Connects the camera layer's service interfaces to the program's singletons. One object without
 * state of its own forwards each call to the previewer, the developer model, the reporter, the
 * camera controller, the network manager, the settings helper or the spline manager.
 * WireCameraServices enters that object in a table and installs it, and calls made through
 * Services(), such as the controller's reports, arrive here only after that.
 */
#include "main/camera_services_wiring.h"

#include "camera/camera_previewer.h"
#include "camera/camera_services.h"
#include "controller/camera_controller.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/develop/develop_model.h"
#include "modules/network/network_manager.h"
#include "modules/spline/spline_manager.h"
#include "utilities/helper/json_helper.h"

namespace Webcam {

namespace {

class ProgramServices final : public EveryCameraService {
public:
    bool printParamsFromCamera() override { return Develop::Instance()->printParamsFromCamera(); }
    bool showFPS() override { return Develop::Instance()->showFPS(); }
    // The context object bounds the subscription: Qt drops the connection when it is destroyed and
    // runs the callback on its thread, so whatever the callback captures must live as long as
    // context.
    void OnShowFPSChanged(QObject* context, std::function<void()> changed) override {
        QObject::connect(Develop::Instance(), &Develop::showFPSChanged, context, std::move(changed));
    }
    Develop* develop() override { return Develop::Instance(); }

    // Not the opposite of isPreviewing: while another program holds the camera the state is
    // PreviewOccupied and both answer false.
    bool previewIsNull() override { return CameraPreviewer::Instance()->state() == CameraPreviewer::PreviewNull; }
    bool isPreviewing() override { return CameraPreviewer::Instance()->state() == CameraPreviewer::Previewing; }
    bool isVerticalResolution() override { return CameraPreviewer::Instance()->isVerticalResolution(); }
    void closePreview() override { CameraPreviewer::Instance()->closePreview(); }
    void resetPreviewer() override { CameraPreviewer::Instance()->resetPreviewer(); }

    void ReportAdjustCameraEvent(bool reset) override { DataReporter::Instance()->ReportAdjustCameraEvent(reset); }
    void ReportAdjustImageEvent(bool reset) override { DataReporter::Instance()->ReportAdjustImageEvent(reset); }
    void ReportSwitchModeEvent(int trigger, int lastMode, int currentMode) override {
        DataReporter::Instance()->ReportSwitchModeEvent(trigger, lastMode, currentMode);
    }
    void ReportAddPresetEvent(int mode, int presetCount) override {
        DataReporter::Instance()->ReportAddPresetEvent(mode, presetCount);
    }
    void ReportClickPresetEvent(int mode) override { DataReporter::Instance()->ReportClickPresetEvent(mode); }
    void ReportResetPTZEvent() override { DataReporter::Instance()->ReportResetPTZEvent(); }
    // The string comes by value, so it can be moved on to the reporter without a further copy
    // here.
    void ReportZoomEvent(std::string method, int startZoom, int endZoom) override {
        DataReporter::Instance()->ReportZoomEvent(std::move(method), startZoom, endZoom);
    }
    void ReportStartDownloadingFirmwareEvent(std::string newVersion) override {
        DataReporter::Instance()->ReportStartDownloadingFirmwareEvent(std::move(newVersion));
    }
    void ReportStartUpdateEvent() override { DataReporter::Instance()->ReportStartUpdateEvent(); }
    void ReportFinishUpdateEvent(bool success, long long uploadMs, long long updateMs, std::string oldVersion,
                                 std::string reason) override {
        DataReporter::Instance()->ReportFinishUpdateEvent(success, uploadMs, updateMs, std::move(oldVersion),
                                                          std::move(reason));
    }
    void ReportPreviewChangeEvent(std::string reason, bool on) override {
        DataReporter::Instance()->ReportPreviewChangeEvent(std::move(reason), on);
    }
    void ReportCaptureEvent(int fileSizeKB, bool success) override {
        DataReporter::Instance()->ReportCaptureEvent(fileSizeKB, success);
    }
    void ReportRecordingEvent(bool start, std::string audioDevice, std::string endingReason, float fileSize,
                              int duration) override {
        DataReporter::Instance()->ReportRecordingEvent(start, std::move(audioDevice), std::move(endingReason), fileSize,
                                                       duration);
    }
    void ReportCameraConnectionEvent() override { DataReporter::Instance()->ReportCameraConnectionEvent(); }
    // The modes are CameraController::UIMode values as plain ints: going from the main window to
    // the toolbar reports 0 and 1.
    void ReportWindowSwitchStatusEvent(int fromMode, int toMode) override {
        DataReporter::Instance()->ReportWindowSwitchStatusEvent(fromMode, toMode);
    }
    void ReportCloseAppEvent(std::string method) override {
        DataReporter::Instance()->ReportCloseAppEvent(std::move(method));
    }
    void ReportHotkeyEvent(std::string key, std::string function) override {
        DataReporter::Instance()->ReportHotkeyEvent(std::move(key), std::move(function));
    }
    void ReportGestureTutorialEvent(bool visible) override {
        DataReporter::Instance()->ReportGestureTutorialEvent(visible);
    }
    void ReportShowAboutCollectionWindowEvent(bool isAboutWindow) override {
        DataReporter::Instance()->ReportShowAboutCollectionWindowEvent(isAboutWindow);
    }
    void ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow) override {
        DataReporter::Instance()->ReportAboutCollectionClickEvent(isAboutWindow, allow);
    }

    // Goes through the controller's one-second wait, so repeated calls merge into one refresh and
    // the new list comes later, not on return. The wait is a QTimer, which has to be restarted on
    // the thread it lives in.
    void Refresh() override {
        if (CameraController* controller = CameraController::Instance()) controller->onDeviceChanged();
    }
    // Borrowed from the controller and null without a camera. The first call may create the
    // controller, whose constructor already starts a scan.
    CameraZenta* current() override { return CameraController::Instance()->camera(); }
    // The signal is emitted after the controller has stored the new camera, so a callback run
    // directly can ask current() for it, and gets null when the last one has gone.
    void OnCurrentChanged(QObject* context, std::function<void()> changed) override {
        QObject::connect(CameraController::Instance(), &CameraController::cameraChanged, context, std::move(changed));
    }

    int curUIMode() override { return CameraController::Instance()->curUIMode(); }
    bool inSystemTray() override { return CameraController::Instance()->curUIMode() == CameraController::SystemTray; }

    void CheckNewFirmware(FirmwareUpgradeTask* task) override { NetWorkManager::CheckNewFirmware(task); }
    void DownloadFirmware(FirmwareUpgradeTask* task) override { NetWorkManager::DownloadFirmware(task); }
    // The qualification picks the free function; the bare name would find this member first and
    // call itself without end.
    void RunDriverInstaller() override { Webcam::RunDriverInstaller(); }

    void Save() override { JsonHelper::Instance()->Serialize(); }

    void InitSpline() override { SplineManager::Instance()->InitSpline(); }
    void resetControlPoint() override { SplineManager::Instance()->resetControlPoint(); }
};

}  // namespace

void WireCameraServices() {
    // Static, because the table holds plain pointers to it that must stay valid after this
    // function returns.
    static ProgramServices services;
    CameraServices wired;
    // One object serves the eight fields set here; a field not set would keep the value
    // CameraServices starts with.
    wired.developer = &services;
    wired.preview = &services;
    wired.reports = &services;
    wired.settings = &services;
    wired.toneCurve = &services;
    wired.cameras = &services;
    wired.windows = &services;
    wired.online = &services;
    SetCameraServices(wired);
}

}  // namespace Webcam
