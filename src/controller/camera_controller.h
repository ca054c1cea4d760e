#pragma once

#include <QObject>

#include <memory>

namespace Webcam {

class CameraZenta;
class Develop;

// Owner of the connected cameras and of the current one that panels, hotkeys and usage
// reports work on. Created on first use and never destroyed.
class CameraController : public QObject {
    Q_OBJECT
    Q_PROPERTY(Webcam::CameraZenta* camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(Webcam::Develop* develop READ develop CONSTANT)
    Q_PROPERTY(UIMode curUIMode READ curUIMode WRITE setCurUIMode NOTIFY curUIModeChanged)

public:
    // Which surface the user works with.
    enum UIMode { MainWindow = 0, Toolbar = 1, SystemTray = 2 };
    Q_ENUM(UIMode)

    static CameraController* Instance();

    // The current camera, null when there is none.
    CameraZenta* camera() const;
    Develop* develop() const;
    UIMode curUIMode() const { return curUIMode_; }

public slots:
    // Makes the camera current; a camera that was not current refreshes its bound views.
    void setCamera(std::shared_ptr<CameraZenta> camera);
    void setCurUIMode(UIMode mode);

signals:
    void cameraChanged();
    void curUIModeChanged();

private:
    CameraController();

    std::shared_ptr<CameraZenta> camera_;
    UIMode curUIMode_ = MainWindow;
};

}  // namespace Webcam
