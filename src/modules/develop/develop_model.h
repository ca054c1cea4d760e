#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

#include "uvc_camera_def.h"

namespace uvc {
class UVCCameraExtendController;
}

namespace Webcam {

class CameraZenta;

// The developer switches and the hand-picked firmware flash. Created once, never destroyed.
class Develop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showFPS READ showFPS WRITE setShowFPS NOTIFY showFPSChanged)
    Q_PROPERTY(bool showUI READ showUI WRITE setShowUI NOTIFY showUIChanged)
    Q_PROPERTY(bool useTestServer READ useTestServer WRITE setUseTestServer NOTIFY useTestServerChanged)
    Q_PROPERTY(long upgradeProgress READ upgradeProgress NOTIFY upgradeProgressChanged)
    Q_PROPERTY(UpgradeState upgradeState READ upgradeState NOTIFY upgradeStateChanged)
    Q_PROPERTY(bool printParamsFromCamera READ printParamsFromCamera NOTIFY printParamsFromCameraChanged)
    Q_PROPERTY(bool showTrackingRectInApp READ showTrackingRectInApp WRITE setShowTrackingRectInApp NOTIFY
                   showTrackingRectInAppChanged)

public:
    enum UpgradeState {
        NoState = 0,
        PrepareState = 1,
        Uploading = 2,
        UpgradeFailed = 3,
        Upgrading = 4,
        UpgradeSuccess = 5,
    };
    Q_ENUM(UpgradeState)

    static Develop* Instance();

    // Whether the previewer logs its measured frame rate (this run only).
    bool showFPS() const { return showFPS_; }
    // Whether the preview shows its debug labels (this run only).
    bool showUI() const { return showUI_; }
    // Whether the upgrade service's test instance is asked (setting "develop/use_test_server").
    bool useTestServer() const;
    // Whether values polled from the camera are logged (setting "develop/print_params").
    bool printParamsFromCamera() const;
    long upgradeProgress() const { return upgradeProgress_; }
    UpgradeState upgradeState() const { return upgradeState_; }
    bool showTrackingRectInApp() const { return showTrackingRectInApp_; }
    void setShowTrackingRectInApp(bool show);

    // The local file a path typed or picked in the panel names: "file:" URLs are decoded,
    // anything else is taken as a path.
    static QString LocalUpgradePath(const QString& text);

    Q_INVOKABLE void enterStorageMode();
    Q_INVOKABLE void setShowTrackingRect(bool show);

public slots:
    void setShowFPS(bool show);
    void setShowUI(bool show);
    // Writes the setting at once; signals only when the value differs from the last one set
    // in this run.
    void setUseTestServer(bool use);
    void setUpgradeProgress(long progress);
    void setUpgradeState(UpgradeState state);
    void setPrintParamsFromCamera(bool print);
    // Flashes the file at path onto the current camera, without the checks of the normal path.
    void startUpgrade(QString path);

signals:
    void showFPSChanged();
    void showUIChanged();
    void useTestServerChanged();
    void upgradeProgressChanged();
    void upgradeStateChanged();
    void printParamsFromCameraChanged();
    void showTrackingRectInAppChanged();
    void reconnectDevice();
    void upgradeFinished(bool res);
    void waitForUpgrade();
    void startCheckUpgradeStatus();

private:
    Develop();

    // Called by the flashing routine on its own thread.
    void UpgradeFirmwareCallBack(long progress, FirmwareUpgradeStatus status);
    void ApplyUpgradeReport(long progress, FirmwareUpgradeStatus status);
    void StartUpgradeThread(std::shared_ptr<uvc::UVCCameraExtendController> controller, const std::string& path);
    void UpgradeThread(std::shared_ptr<uvc::UVCCameraExtendController> controller, const std::string& path);
    // The current camera, or null with "NULLPTR!!!" logged.
    static CameraZenta* CurrentCamera();
    static std::shared_ptr<uvc::UVCCameraExtendController> CurrentExtendController();

    bool showFPS_ = false;
    bool showUI_ = false;
    bool useTestServer_ = false;
    bool printParamsFromCamera_ = false;
    bool showTrackingRect_ = false;
    bool showTrackingRectInApp_ = false;
    QString upgradeUuid_;
    long upgradeProgress_ = 0;
    UpgradeState upgradeState_ = NoState;
    bool reconnecting_ = false;
    // One hand-picked flash at a time; the camera's own status cannot tell while it is in
    // its update mode.
    std::atomic<bool> upgradeRunning_{false};
    std::thread upgradeThread_;
};

// Where the driver installer is looked for and what elevates it. Tests put a stub in place
// of the elevation program.
struct DriverInstallerCommand {
    QString elevator = QStringLiteral("/usr/bin/pkexec");
    QString folder;  // the installer's folder; empty: "Dravenset" in the program's own folder
};
void SetDriverInstallerCommand(const DriverInstallerCommand& command);
DriverInstallerCommand GetDriverInstallerCommand();
// The installer program's path ("ZentavixOrloDriver" in the installer folder).
QString DriverInstallerPath();

// True when the file (a canonical path) and every folder above it are owned by root and
// writable by nobody else: only such an installer is elevated.
bool SafeToElevate(const QString& canonical_path);

// Starts the USB driver installer elevated, with the installer as the only argument and its
// folder as working folder. Only a root-owned file that neither group nor others may write,
// in folders that are so too, is elevated. On the GUI thread it returns at once and the exit
// is logged when it comes; on any other thread it returns when the installer has exited. A
// failed start is logged.
void RunDriverInstaller();

}  // namespace Webcam
