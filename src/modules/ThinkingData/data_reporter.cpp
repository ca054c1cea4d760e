/*
 * Runs the life of the usage reporter and holds the helpers that fill its events. The first
 * Instance call sets up the analytics kit, then a worker thread with the event handler on it and a
 * timer that asks for stored events to be sent again. Post and the timer both reach the worker
 * through handler_, which Shutdown clears first, so a null handler_ means the reporter has ended
 * and new events are dropped.
 */
#include "modules/ThinkingData/data_reporter.h"

#include "camera/camera_previewer.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/ThinkingData/analytics_environment.h"
#include "modules/ThinkingData/event_handler.h"
#include "modules/develop/develop_model.h"
#include "settings/app_settings.h"
#include "settings/config_values.h"
#include "utilities/helper/helper.h"
#include "utilities/log/logger.h"

#include <thinkingdata/thinkingdata.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVariant>

namespace Webcam {

namespace {
std::mutex g_instance_mutex;
DataReporter* g_instance = nullptr;
}  // namespace

// Never destroyed: the worker is ended by Shutdown, not by static destruction, which runs
// after the application object and the kit's globals may already be gone.
DataReporter* DataReporter::Instance() {
    // The lock is held while the constructor runs, so nothing the constructor calls may ask for
    // DataReporter::Instance() on the same thread: it would deadlock. The thread of the first call
    // also becomes the reporter's own thread, the one Deferred compares with and whose event loop
    // drives the flush timer.
    std::lock_guard<std::mutex> lock(g_instance_mutex);
    if (!g_instance) {
        g_instance = new DataReporter();
        // A process that never called Shutdown (a test, an early exit) still ends the
        // worker while the application object exists.
        qAddPostRoutine([] { g_instance->Shutdown(); });
    }
    return g_instance;
}

// The kit is initialised before the worker starts, so EventHandler::run cannot begin ahead of Init
// and Login.
DataReporter::DataReporter() {
    InitAnalytics();
    StartWorker();
    // Rows kept while collection was off go as soon as the user allows it again.
    connect(AppSettings::Instance(), &AppSettings::enableReportDataChanged, this, [this] {
        // The signal also comes when the user switches collection off, hence the check. Flushing
        // here saves waiting for the next timer tick, up to ten minutes away.
        if (ConsentGiven()) OnFlushTimer();
    });
}

void DataReporter::InitAnalytics() {
    ConnectAnalyticsKit();
    // The developer model is the owner of the switch; it reads the stored option.
    Develop* develop = Develop::Instance();
    const QVariant switched = develop->property("useTestServer");
    // An invalid variant means the model has no such property; the stored setting then decides
    // between the test and the regular project.
    const bool useTest = switched.isValid() ? switched.toBool() : AppSettings::Instance()->useTestServer();
    const QString project = useTest ? ConfigValues::AnalyticsTestProjectId() : ConfigValues::AnalyticsProjectId();
    const std::string endpoint = ConfigValues::AnalyticsEndpoint().toStdString();
    thinkingdata::ThinkingAnalyticsAPI::Init(endpoint, project.toStdString(), "");
    // The host-id lookup also makes the folder the event store lives in.
    const std::string hostId = Helper::GetHostId().toUtf8().toStdString();
    // Also covers a database path in another folder; mkpath creates missing parents and succeeds
    // when the folder is already there.
    QDir().mkpath(QFileInfo(AppSettings::Instance()->GetEventDbPath()).absolutePath());
    thinkingdata::ThinkingAnalyticsAPI::Login(hostId, endpoint, project.toStdString());
}

// The handler is created without a parent because Qt refuses to move an object with a parent to
// another thread. Once it lives on the worker, the started signal makes run execute there. The
// finished signal has it deleted as the thread ends, so nobody else may delete it.
void DataReporter::StartWorker() {
    worker_ = new QThread();
    handler_ = new EventHandler();
    handler_->moveToThread(worker_);
    connect(worker_, &QThread::started, handler_, &EventHandler::run);
    connect(worker_, &QThread::finished, handler_, &QObject::deleteLater);

    flushTimer_ = new QTimer(this);
    flushTimer_->setInterval(kFlushIntervalMs);
    connect(flushTimer_, &QTimer::timeout, this, &DataReporter::OnFlushTimer);
    flushTimer_->start();

    worker_->start(QThread::InheritPriority);
}

// The order matters. Clearing handler_ first turns away new events, Stop then tells the handler to
// end, and only when it has finished in time is the thread asked to quit.
void DataReporter::Shutdown(int timeoutMs) {
    // A second call ends here, such as the one from the post routine after the program has already
    // called Shutdown.
    if (!handler_) return;
    LOG(INFO) << "destructor";
    flushTimer_->stop();
    EventHandler* handler = handler_;
    handler_ = nullptr;
    handler->Stop();
    LOG(INFO) << "waiting for event_handler finish";
    if (!handler->WaitFinishedFor(timeoutMs)) {
        // The thread is left to the process's end rather than holding up the exit.
        LOG(WARNING) << "event_handler did not finish within " << timeoutMs << " ms";
        return;
    }
    LOG(INFO) << "event_handler finished";
    worker_->quit();
    // This wait has no time limit, which is why it is reached only after the handler has reported
    // that it finished.
    worker_->wait();
}

void DataReporter::OnFlushTimer() {
    if (!handler_) return;
    // Stored rows stay on the machine while the user does not allow collection.
    if (!ConsentGiven()) {
        LOG(VERBOSE) << "data report disabled, stored events kept";
        return;
    }
    // An empty name with no properties carries no event of its own; it only wakes the handler for
    // the stored ones.
    handler_->PostEvent(std::string(), Properties());
}

void DataReporter::SetOpenAppPending(bool pending) { openAppPending_ = pending; }

// For use at the top of a report: when it returns true the caller returns at once, and the queued
// function runs the report again on the reporter's thread, where this returns false. The function
// runs after the caller has gone, so it must capture its arguments by value.
bool DataReporter::Deferred(std::function<void()> report) {
    if (QThread::currentThread() == thread()) return false;
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
    return true;
}

bool DataReporter::ConsentGiven() { return AppSettings::Instance()->enableReportData(); }

// The events describe the controller's current camera, whichever camera asked.
CameraZenta* DataReporter::CurrentCamera() {
    // The result can be null, so callers check it before use.
    CameraZenta* camera = CameraController::Instance()->camera();
    if (!camera) LOG(VERBOSE) << "NULLPTR!!!";
    return camera;
}

void DataReporter::Record(const char* operation, QVariantList arguments) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Drops the oldest entry once the list is full: with 1000 kept, the next report removes the
    // first and the size stays 1000.
    if (posted_.size() >= kMaxPostedReports) posted_.erase(posted_.begin());
    posted_.push_back({QString::fromLatin1(operation), std::move(arguments)});
}

// handler_ is read without a lock, so this belongs on the thread that runs Shutdown; Deferred
// brings calls from other threads there.
void DataReporter::Post(const std::string& name, const Properties& properties) {
    if (!handler_) {
        LOG(VERBOSE) << "event dropped after shutdown: " << name;
        return;
    }
    handler_->PostEvent(name, properties);
}

std::vector<DataReporter::PostedReport> DataReporter::PostedReports() const {
    // Returns a copy made under the lock, so the caller can go through it while new reports are
    // recorded.
    std::lock_guard<std::mutex> lock(postedMutex_);
    return posted_;
}

void DataReporter::ClearPostedReports() {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
}

void DataReporter::SetFlushIntervalForTesting(int intervalMs) {
    if (flushTimer_) flushTimer_->start(intervalMs);
}

void DataReporter::SetMachineFactsForTesting(std::optional<MachineFacts> facts) { machineFacts_ = std::move(facts); }

// Word tables and number forms.

std::string DataReporter::ModeName(int videoMode) {
    // Modes 1 and 2 share one word. A value without a case, 3 for example, is reported as "none".
    switch (videoMode) {
        case 1:
        case 2:
            return "tracking";
        case 4:
            return "whiteboard";
        case 5:
            return "overhead";
        case 6:
            return "desk_view";
        default:
            return "none";
    }
}

std::string DataReporter::UIModeName(int uiMode) {
    switch (uiMode) {
        case CameraController::Toolbar:
            return "toolbar";
        case CameraController::SystemTray:
            return "system_tray";
        default:
            return "main_window";
    }
}

std::string DataReporter::SwitchMethodName(int trigger) {
    switch (trigger) {
        case CameraZenta::App:
            return "app";
        case CameraZenta::Preset:
            return "preset";
        // Every trigger other than App and Preset counts as a gesture, unknown values included.
        default:
            return "gesture";
    }
}

// The division by 10 is an integer one, and adding 5 first makes it round: 1234 becomes 123 and
// then 1.23, 1235 becomes 124 and then 1.24.
double DataReporter::Hundredths(qint64 thousandths) { return double((thousandths + 5) / 10) / 100.0; }

// Fractions are cut off twice before the final rounding: 16000.7 MB counts as 16000, which is
// 15.625 GB or 15625 thousandths, and Hundredths makes that 15.63.
double DataReporter::RamGB(float ramMB) {
    const qint64 mb = static_cast<qint64>(ramMB);
    const qint64 thousandths = static_cast<qint64>(double(mb) / 1024.0 * 1000.0);
    return Hundredths(thousandths);
}

// Property builders.

void DataReporter::GetCameraSerialNum(Properties& properties) {
    // Without a current camera the property is left out rather than sent empty.
    if (CameraZenta* camera = CurrentCamera())
        properties.SetString("camera_serial_number", camera->serialNum().toUtf8().toStdString());
}

void DataReporter::GetAppUIMode(Properties& properties) {
    properties.SetString("app_status", UIModeName(CameraController::Instance()->curUIMode()));
}

void DataReporter::AddAppLocale(Properties& properties) {
    properties.SetString("app_locale", AppSettings::Instance()->curLanguage().toUtf8().toStdString());
}

void DataReporter::AddSysLocale(Properties& properties) {
    properties.SetString("sys_locale", Helper::GetSystemLanguage().toUtf8().toStdString());
}

void DataReporter::AddSystemInfo(Properties& properties) const {
    // Facts set by a test replace the whole set; otherwise the machine is queried anew at each
    // call.
    const MachineFacts facts = machineFacts_
        ? *machineFacts_
        : MachineFacts{SystemTool::CPUVendor(), SystemTool::GPUDriverVersions(), SystemTool::GraphicsCards(),
                       SystemTool::RAMSizeMB()};
    properties.SetString("cpu", facts.cpu);
    // Only the first driver version is sent, and the property is missing when none was found.
    if (!facts.driverVersions.empty()) properties.SetString("driver", facts.driverVersions.front());
    std::vector<std::string> gpus;
    for (const SystemTool::GraphicsCard& card : facts.graphicsCards) gpus.push_back(card.second);
    // With no graphics card found the list holds one empty string, so "gpu" is present in every
    // event built here.
    if (gpus.empty()) gpus.emplace_back();
    properties.SetList("gpu", gpus);
    properties.SetNumber("ram", RamGB(facts.ramMB));

    std::vector<std::string> resolutions;
    // Screens exist only under a QGuiApplication; in a process with a plain QCoreApplication the
    // resolution property is left out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            // The size is in device-independent pixels: a 3840x2160 screen scaled by 2 is reported
            // as "1920x1080".
            const QSize size = screen->size();
            resolutions.push_back(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        }
    }
    if (!resolutions.empty()) properties.SetList("monitor_resolution", resolutions);
}

// Resolution and frame rate come from the previewer, the two switches from the camera passed in,
// so the values belong together only when that camera is the one being previewed.
void DataReporter::AddStreamInfo(Properties& properties, const CameraZenta& camera) {
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    properties.SetString("resolution", previewer->GetCurFormatName());
    properties.SetNumber("fps", previewer->realFrameRate());
    properties.SetBool("hdr", camera.hdrChecked());
    properties.SetBool("mirror", camera.mirrorChecked());
}

// The switches shared by "connect_camera" and the camera-settings object.
void DataReporter::AddCameraFeatures(Properties& properties, const CameraZenta& camera) {
    properties.SetBool("gesture", camera.enableAllGestures());
    properties.SetBool("gesture_palm", camera.useGesturePalm());
    properties.SetBool("gesture_l", camera.useGestureL());
    properties.SetBool("gesture_v", camera.useGestureV());
    std::string composition = "none";
    // The composition type counts only while AI zoom is on; with it off, or with a type outside 1
    // to 3, the word stays "none".
    if (camera.aiZoomChecked()) {
        switch (camera.compostionType()) {
            case 1:
                composition = "head";
                break;
            case 2:
                composition = "half_body";
                break;
            case 3:
                composition = "whole_body";
                break;
            default:
                break;
        }
    }
    properties.SetString("ai_zoom", composition);
    properties.SetBool("enable_auto_tracking", camera.enableAutoTracking());
    properties.SetBool("enable_single_tap_tracking", camera.enableSingleTapTracking());
    properties.SetBool("streamer_mode", camera.enableVerticalMode());
    properties.SetBool("smart_adjustment", camera.smartAdjustmentChecked());
    // These two keys are also written by AddStreamInfo from the same getters; keep both places in
    // step.
    properties.SetBool("hdr", camera.hdrChecked());
    properties.SetBool("mirror", camera.mirrorChecked());
}

// The version the camera's upgrade task found; empty while it has found none.
QString DataReporter::UpdateVersionOf(CameraZenta& camera) {
    FirmwareUpgradeTask* task = camera.upgradeTask();
    if (!task) return QString();
    // Read by name through Qt's property system: if the property were renamed, this would still
    // compile but return an empty string.
    return task->property("updateVersion").toString();
}

}  // namespace Webcam
