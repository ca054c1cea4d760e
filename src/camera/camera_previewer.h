#pragma once

#include <QObject>
#include <QString>

namespace Webcam {

// The live preview of the current camera. One per process; creating it creates the
// camera controller.
class CameraPreviewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(PreviewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isVerticalResolution READ isVerticalResolution NOTIFY isVerticalResolutionChanged)
    Q_PROPERTY(bool onRecording READ onRecording NOTIFY onRecordingChanged)

public:
    enum PreviewState {
        PreviewNull = 0,
        PreviewClosed = 1,
        PreviewOccupied = 2,  // another program holds the camera's stream
        Previewing = 3,       // frames are arriving
    };
    Q_ENUM(PreviewState)

    // The notification texts in the language of the last translate().
    struct Texts {
        QString diskSpaceNotEnough;
        QString recordingFailed;
        QString screenshotSaved;
        QString screenshotFailed;
        QString videoSaved;
    };

    static CameraPreviewer* Instance();
    static Texts texts();

    PreviewState state() const { return state_; }
    bool isVerticalResolution() const { return verticalResolution_; }
    bool onRecording() const { return onRecording_; }

    Q_INVOKABLE void translate();
    // The preview thread reports where it stands; stateChanged follows a change.
    void SetState(PreviewState state);
    // Whether the chosen preview format is 4K; false (logged) while no format is chosen.
    bool Is4K();

public slots:
    void closePreview();
    void resetPreviewer();

signals:
    void stateChanged();
    void curFormatIndexChanged();
    void isVerticalResolutionChanged();
    void onRecordingChanged();

private:
    // Lets the tests choose the preview format's orientation.
    friend class CameraPreviewerTestPeer;

    CameraPreviewer();

    PreviewState state_ = PreviewNull;
    bool verticalResolution_ = false;
    bool onRecording_ = false;
};

}  // namespace Webcam
