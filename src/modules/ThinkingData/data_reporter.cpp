#include "modules/ThinkingData/data_reporter.h"

#include "controller/camera_controller.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"

namespace Webcam {

DataReporter* DataReporter::Instance() {
    static DataReporter reporter;
    return &reporter;
}

void DataReporter::SetOpenAppPending(bool pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    openAppPending_ = pending;
}

void DataReporter::ReportWindowSwitchStatusEvent(int fromMode, int toMode) {
    if (!ConsentGiven()) return;
    bool openApp = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(openApp, openAppPending_);
    }
    Post("ReportWindowSwitchStatusEvent", {fromMode, toMode, openApp}, false);
}

void DataReporter::ReportCameraConnectionEvent() { Post("ReportCameraConnectionEvent", {}); }

void DataReporter::ReportAdjustImageEvent(bool reset) {
    Post("ReportAdjustImageEvent", {reset});
}

void DataReporter::ReportAdjustCameraEvent(bool reset) {
    Post("ReportAdjustCameraEvent", {reset});
}

void DataReporter::ReportSwitchModeEvent(int trigger, int lastMode, int currentMode) {
    Post("ReportSwitchModeEvent", {trigger, lastMode, currentMode});
}

void DataReporter::ReportZoomEvent(std::string method, int startZoom, int endZoom) {
    Post("ReportZoomEvent", {QString::fromStdString(method), startZoom, endZoom});
}

void DataReporter::ReportAddPresetEvent(int mode, int presetCount) {
    Post("ReportAddPresetEvent", {mode, presetCount});
}

void DataReporter::ReportClickPresetEvent(int mode) {
    Post("ReportClickPresetEvent", {mode});
}

void DataReporter::ReportResetPTZEvent() {
    Post("ReportResetPTZEvent", {});
}

void DataReporter::ReportPreviewChangeEvent(std::string reason, bool on) {
    Post("ReportPreviewChangeEvent", {QString::fromStdString(reason), on}, on);
}

void DataReporter::ReportCloseAppEvent(std::string method) {
    Post("ReportCloseAppEvent", {QString::fromStdString(method)}, false);
}

void DataReporter::ReportGestureTutorialEvent(bool visible) {
    Post("ReportGestureTutorialEvent", {visible}, false);
}

void DataReporter::ReportShowAboutCollectionWindowEvent(bool isAboutWindow) {
    Post("ReportShowAboutCollectionWindowEvent", {isAboutWindow}, false);
}

void DataReporter::ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow) {
    Post("ReportAboutCollectionClickEvent", {isAboutWindow, allow}, false, false);
}

void DataReporter::ReportHotkeyEvent(std::string key, std::string function) {
    Post("ReportHotkeyEvent",
         {QString::fromStdString(key), QString::fromStdString(function), AppSettings::Instance()->enableGlobalHotkey()},
         false);
}

std::vector<DataReporter::PostedReport> DataReporter::PostedReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
}

void DataReporter::ClearPostedReports() {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
}

bool DataReporter::ConsentGiven() { return AppSettings::Instance()->enableReportData(); }

// The events describe the controller's current camera, whichever camera asked.
bool DataReporter::HasCurrentCamera() {
    if (CameraController::Instance()->camera()) return true;
    LOG(VERBOSE) << "NULLPTR!!!";
    return false;
}

void DataReporter::Post(const char* operation, QVariantList arguments, bool needs_camera, bool needs_consent) {
    if ((needs_consent && !ConsentGiven()) || (needs_camera && !HasCurrentCamera())) return;
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back({QString::fromLatin1(operation), std::move(arguments)});
}

}  // namespace Webcam
