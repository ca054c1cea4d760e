#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <mutex>
#include <string>
#include <vector>

namespace Webcam {

// The process-wide usage reporter. Each report honours the user's consent and, where the
// event describes a camera, needs the controller's current camera. Sending is not wired
// yet: an accepted report is kept in the list of posted reports.
class DataReporter : public QObject {
    Q_OBJECT

public:
    // One accepted report: the operation and the arguments it was given.
    struct PostedReport {
        QString operation;
        QVariantList arguments;
    };

    static DataReporter* Instance();

    // The next window-switch report goes out as the open-app event.
    void SetOpenAppPending(bool pending);

    // The modes are CameraController::UIMode values; the report carries whether it was
    // the open-app event.
    void ReportWindowSwitchStatusEvent(int fromMode, int toMode);
    void ReportCameraConnectionEvent();

    void ReportAdjustImageEvent(bool reset);
    void ReportAdjustCameraEvent(bool reset);
    // trigger is a CameraZenta::TriggerType; the modes are VideoMode values.
    void ReportSwitchModeEvent(int trigger, int lastMode, int currentMode);
    void ReportZoomEvent(std::string method, int startZoom, int endZoom);
    void ReportAddPresetEvent(int mode, int presetCount);
    void ReportClickPresetEvent(int mode);
    void ReportResetPTZEvent();
    // on: preview_on, which needs a current camera; off: preview_off with its reason.
    void ReportPreviewChangeEvent(std::string reason, bool on);
    void ReportCloseAppEvent(std::string method);
    void ReportGestureTutorialEvent(bool visible);
    void ReportShowAboutCollectionWindowEvent(bool isAboutWindow);
    // Sent whatever the consent: it records the user's answer about consent itself.
    void ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow);
    // A hotkey that was carried out: its key text and the name of what it did. The report
    // adds whether global hotkeys are enabled.
    void ReportHotkeyEvent(std::string key, std::string function);

    std::vector<PostedReport> PostedReports() const;
    void ClearPostedReports();

private:
    DataReporter() = default;

    static bool ConsentGiven();
    static bool HasCurrentCamera();
    // Keeps the report when the user consented (unless the event records the answer to
    // that question) and, where the event needs one, a camera is current.
    void Post(const char* operation, QVariantList arguments, bool needs_camera = true, bool needs_consent = true);

    mutable std::mutex mutex_;
    std::vector<PostedReport> posted_;
    bool openAppPending_ = false;
};

}  // namespace Webcam
