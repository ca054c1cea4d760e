#include "modules/ThinkingData/data_reporter.h"

#include "controller/camera_controller.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"

namespace Webcam {

DataReporter* DataReporter::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static DataReporter reporter;
    return &reporter;
}

void DataReporter::ReportAdjustImageEvent(bool reset) {
    if (!ConsentGiven() || !HasCurrentCamera()) return;
    Post("ReportAdjustImageEvent", {reset});
}

void DataReporter::ReportZoomEvent(std::string method, int startZoom, int endZoom) {
    if (!ConsentGiven() || !HasCurrentCamera()) return;
    Post("ReportZoomEvent", {QString::fromStdString(method), startZoom, endZoom});
}

void DataReporter::ReportAddPresetEvent(int mode, int presetCount) {
    if (!ConsentGiven() || !HasCurrentCamera()) return;
    Post("ReportAddPresetEvent", {mode, presetCount});
}

void DataReporter::ReportClickPresetEvent(int mode) {
    if (!ConsentGiven() || !HasCurrentCamera()) return;
    Post("ReportClickPresetEvent", {mode});
}

void DataReporter::ReportResetPTZEvent() {
    if (!ConsentGiven() || !HasCurrentCamera()) return;
    Post("ReportResetPTZEvent", {});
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

void DataReporter::Post(const char* operation, QVariantList arguments) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back({QString::fromLatin1(operation), std::move(arguments)});
}

}  // namespace Webcam
