#pragma once

#include <QObject>

namespace Webcam {

// The developer switches. Created once, never destroyed.
class Develop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool printParamsFromCamera READ printParamsFromCamera NOTIFY printParamsFromCameraChanged)

public:
    static Develop* Instance();

    // Whether values polled from the camera are logged (setting "develop/print_params").
    bool printParamsFromCamera() const;

signals:
    void printParamsFromCameraChanged();

private:
    Develop();
};

}  // namespace Webcam
