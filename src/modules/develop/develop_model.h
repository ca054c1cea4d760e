#pragma once

#include <QObject>

namespace Webcam {

// The developer switches. Created once, never destroyed.
class Develop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showFPS READ showFPS WRITE setShowFPS NOTIFY showFPSChanged)
    Q_PROPERTY(bool printParamsFromCamera READ printParamsFromCamera NOTIFY printParamsFromCameraChanged)

public:
    static Develop* Instance();

    // Whether values polled from the camera are logged (setting "develop/print_params").
    bool printParamsFromCamera() const;
    // Whether the previewer logs its measured frame rate (this run only).
    bool showFPS() const { return showFPS_; }
    void setShowFPS(bool show);

signals:
    void showFPSChanged();
    void printParamsFromCameraChanged();

private:
    Develop();

    bool showFPS_ = false;
};

}  // namespace Webcam
