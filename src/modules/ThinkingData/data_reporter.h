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

    void ReportAdjustImageEvent(bool reset);
    void ReportAdjustCameraEvent(bool reset);
    // trigger is a CameraZenta::TriggerType; the modes are VideoMode values.
    void ReportSwitchModeEvent(int trigger, int lastMode, int currentMode);
    void ReportZoomEvent(std::string method, int startZoom, int endZoom);
    void ReportAddPresetEvent(int mode, int presetCount);
    void ReportClickPresetEvent(int mode);
    void ReportResetPTZEvent();
    // The preview-off report needs no camera; the preview-on report does.
    void ReportPreviewChangeEvent(std::string reason, bool on);
    void ReportCloseAppEvent(std::string method);
    void ReportGestureTutorialEvent(bool visible);
    void ReportShowAboutCollectionWindowEvent(bool isAboutWindow);
    // Sent whatever the consent: it records the user's answer about consent itself.
    void ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow);

    std::vector<PostedReport> PostedReports() const;
    void ClearPostedReports();

private:
    DataReporter() = default;

    static bool ConsentGiven();
    static bool HasCurrentCamera();
    enum class Needs { CameraAndConsent, Consent, Nothing };

    // Keeps the report when what it needs holds: the user's consent, a current camera.
    void Post(const char* operation, QVariantList arguments, Needs needs = Needs::CameraAndConsent);

    mutable std::mutex mutex_;
    std::vector<PostedReport> posted_;
};

}  // namespace Webcam
