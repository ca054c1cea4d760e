#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <thread>

class QQmlApplicationEngine;
class QQuickWindow;
class QTimer;

namespace Webcam {

class CameraZenta;
class Develop;

// Owner of the connected cameras and of the current one that panels, hotkeys and usage
// reports work on, and of the window mode: which surface the user has in front of them.
// Created on first use and never destroyed.
class CameraController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Webcam::CameraZenta*> cameraList READ cameraList NOTIFY cameraListChanged)
    Q_PROPERTY(Webcam::CameraZenta* camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(bool enableDev READ enableDev CONSTANT)
    Q_PROPERTY(Webcam::Develop* develop READ develop CONSTANT)
    Q_PROPERTY(UIMode curUIMode READ curUIMode WRITE setCurUIMode NOTIFY curUIModeChanged)

public:
    enum UIMode {
        MainWindow = 0,
        Toolbar = 1,     // the compact toolbar window; the main preview is closed
        SystemTray = 2,  // both windows hidden
    };
    Q_ENUM(UIMode)

    using CameraList = QList<std::shared_ptr<CameraZenta>>;

    static CameraController* Instance();

    QList<CameraZenta*> cameraList() const;
    // The current camera, null when there is none.
    CameraZenta* camera() const;
    bool enableDev() const;
    Develop* develop() const;
    UIMode curUIMode() const { return curUIMode_; }
    // From the start of a list refresh until its result is published.
    bool IsRefreshing() const { return refreshing_; }

    // Only the first engine is kept: the windows are looked up below its root object.
    void SetEngine(QQmlApplicationEngine* engine);
    void ShowMainWindow();
    void ShowToolbar();
    void SwitchUIMode();
    void StartShowUITimer();
    // Ends what must not outlive the QML engine and the singletons: both timers stop and
    // a running refresh is waited for. Nothing is refreshed or shown afterwards.
    void Shutdown();

    Q_INVOKABLE int primaryScreenW();
    Q_INVOKABLE int primaryScreenH();
    Q_INVOKABLE void showDragGuideToUser();
    Q_INVOKABLE void openLogFolder();

signals:
    void cameraListChanged();
    void cameraChanged();
    void curUIModeChanged();
    void firewareUpgradeFinished();
    void showDragGuide();
    void gotNewCameras(QList<std::shared_ptr<CameraZenta>> cameras);

public slots:
    void setCamera(std::shared_ptr<CameraZenta> camera);
    void setCurCameraIndex(int index);
    void onDeviceChanged();
    void setCurUIMode(UIMode mode);
    void onPreviewStateChanged();
    void onResolutionChanged();
    void setWinFrameless();
    void showUI();

private slots:
    void onRefreshingCameras();
    void onGotNewCameras(QList<std::shared_ptr<CameraZenta>> cameras);

private:
    struct Windows {
        QQuickWindow* mainWin = nullptr;
        QQuickWindow* bar = nullptr;
    };

    CameraController();

    // The cameras of the device list in its order: known ones keep their object.
    CameraList MatchCameras() const;
    // Refresh worker: drops cameras being flashed, initialises the others.
    void InitCameras(CameraList cameras);
    void JoinWorker();
    // False (logged) when the engine, its root object or one of the windows is missing.
    bool FindWindows(Windows* windows) const;

    CameraList cameras_;
    std::shared_ptr<CameraZenta> camera_;
    bool refreshing_ = false;
    // A refresh asked for while one runs; it runs once the running one is published.
    bool refreshPending_ = false;
    bool shutDown_ = false;
    std::thread worker_;
    // What the finished worker still held; written by it, cleared after the join.
    CameraList workerHeld_;
    QTimer* refreshTimer_;
    UIMode curUIMode_ = MainWindow;
    QTimer* showUITimer_;
    QQmlApplicationEngine* engine_ = nullptr;
};

}  // namespace Webcam
