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

public:
    static CameraController* Instance();

    // The current camera, null when there is none.
    CameraZenta* camera() const;
    Develop* develop() const;

public slots:
    // Makes the camera current; a camera that was not current refreshes its bound views.
    void setCamera(std::shared_ptr<CameraZenta> camera);

signals:
    void cameraChanged();

private:
    CameraController();

    std::shared_ptr<CameraZenta> camera_;
};

}  // namespace Webcam
