#pragma once

#include "modules/ThinkingData/system.h"

#include <thinkingdata/td_json_object.h>

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QThread;
class QTimer;

namespace Webcam {

class CameraZenta;
class EventHandler;

// The process-wide usage reporter. Each report honours the user's consent, builds one usage
// event from the state of that moment and hands it to the event handler, which sends it on
// the reporter's worker thread and keeps what fails for later retries.
class DataReporter : public QObject {
    Q_OBJECT

public:
    // One accepted report: the operation and the arguments it was given. Kept (the latest
    // kMaxPostedReports) so tests can see what the program asked for.
    struct PostedReport {
        QString operation;
        QVariantList arguments;
    };
    static constexpr std::size_t kMaxPostedReports = 1000;

    // The machine facts sent with "open_app" and "close_app".
    struct MachineFacts {
        std::string cpu;
        std::vector<std::string> driverVersions;
        std::vector<SystemTool::GraphicsCard> graphicsCards;
        float ramMB = 0;
    };

    static constexpr int kFlushIntervalMs = 600000;
    // How long Shutdown waits for the queue to be sent or stored.
    static constexpr int kShutdownWaitMs = 8000;

    static DataReporter* Instance();

    // The next window-switch report goes out as the open-app event.
    void SetOpenAppPending(bool pending);

    // The modes are CameraController::UIMode values.
    void ReportWindowSwitchStatusEvent(int fromMode, int toMode);
    void ReportCloseAppEvent(std::string method);
    void ReportCameraConnectionEvent();
    void ReportAdjustCameraEvent(bool reset);
    void ReportAdjustImageEvent(bool reset);
    // trigger is a CameraZenta::TriggerType; the modes are VideoMode values.
    void ReportSwitchModeEvent(int trigger, int lastMode, int currentMode);
    void ReportAddPresetEvent(int mode, int presetCount);
    void ReportClickPresetEvent(int mode);
    void ReportResetPTZEvent();
    void ReportZoomEvent(std::string method, int startZoom, int endZoom);
    // May be called from any thread; the event is built on the reporter's thread.
    void ReportCaptureEvent(int fileSizeKB, bool success);
    // on: preview_on, which needs a current camera; off: preview_off with its reason.
    void ReportPreviewChangeEvent(std::string reason, bool on);
    void ReportRecordingEvent(bool start, std::string audioDevice, std::string endingReason, float fileSize,
                              int duration);
    void ReportHotkeyEvent(std::string key, std::string function);
    void ReportGestureTutorialEvent(bool visible);
    void ReportShowAboutCollectionWindowEvent(bool isAboutWindow);
    // Sent whatever the consent: it records the user's answer about consent itself.
    void ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow);
    void ReportStartDownloadingFirmwareEvent(std::string newVersion);
    void ReportFinishDownloadingFirmwareEvent(bool success, qint64 durationMs, std::string reason);
    void ReportStartUpdateEvent();
    void ReportFinishUpdateEvent(bool success, qint64 uploadMs, qint64 updateMs, std::string oldVersion,
                                 std::string reason);

    // Sends or stores what is still queued (waiting at most timeoutMs) and ends the worker
    // thread; later reports are dropped. Called by the program before its application object goes.
    void Shutdown(int timeoutMs = kShutdownWaitMs);

    // Word tables shared by several events.
    static std::string ModeName(int videoMode);
    static std::string UIModeName(int uiMode);
    static std::string SwitchMethodName(int trigger);
    // ((n + 5) / 10) / 100: hundredths, rounded half up, of n thousandths.
    static double Hundredths(qint64 thousandths);
    // Total memory in GB with two decimals.
    static double RamGB(float ramMB);

    // Test seams.
    std::vector<PostedReport> PostedReports() const;
    void ClearPostedReports();
    void SetFlushIntervalForTesting(int intervalMs);
    // Facts used instead of the machine's; nullopt goes back to the machine's.
    void SetMachineFactsForTesting(std::optional<MachineFacts> facts);
    EventHandler* eventHandler() const { return handler_; }

public slots:
    // Asks the handler to re-send stored events, unless the user has switched collection off.
    void OnFlushTimer();

private:
    using Properties = thinkingdata::PropertiesNode;

    DataReporter();

    void InitAnalytics();
    void StartWorker();

    // True when the call was handed to the reporter's thread instead of running here.
    bool Deferred(std::function<void()> report);
    static bool ConsentGiven();
    // The controller's current camera; logs "NULLPTR!!!" without one.
    static CameraZenta* CurrentCamera();
    void Record(const char* operation, QVariantList arguments);
    void Post(const std::string& name, const Properties& properties);

    // Property builders.
    static void GetCameraSerialNum(Properties& properties);
    static void GetAppUIMode(Properties& properties);
    static void AddAppLocale(Properties& properties);
    static void AddSysLocale(Properties& properties);
    void AddSystemInfo(Properties& properties) const;
    static void AddStreamInfo(Properties& properties, const CameraZenta& camera);
    static void AddCameraFeatures(Properties& properties, const CameraZenta& camera);
    static QString UpdateVersionOf(CameraZenta& camera);

    QThread* worker_ = nullptr;
    EventHandler* handler_ = nullptr;
    QTimer* flushTimer_ = nullptr;
    std::optional<MachineFacts> machineFacts_;

    bool openAppPending_ = false;
    qint64 tutorialStartMs_ = 0;
    std::string updateSerialNum_;
    std::string updateTargetVersion_;

    mutable std::mutex postedMutex_;
    std::vector<PostedReport> posted_;
};

}  // namespace Webcam
