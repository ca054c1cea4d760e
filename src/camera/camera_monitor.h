#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "camera/camera_timing.h"
#include "uvc_camera_def.h"

class QThread;
class QTimer;

namespace uvc {
class UVCCameraController;
class UVCCameraExtendController;
}  // namespace uvc

namespace Webcam {

// One camera's worker on a thread of its own: polls the camera's video mode and zoom, the
// detected persons and the draw boxes, and carries out the gimbal, zoom and roll commands
// that the camera model queues, so the GUI thread never waits for slow USB requests.
// Request operations are called from the model's thread; everything else runs on the worker's.
class CameraMonitor : public QObject {
    Q_OBJECT

public:
    CameraMonitor(uvc::UVCCameraController* controller, uvc::UVCCameraExtendController* extension,
                  QObject* parent = nullptr);
    ~CameraMonitor() override;

    // Speed record of one axis for a motion value v: speed int(|v| * 9 + 1), at most 255
    // because only one byte of it travels; direction 255 forward, 1 backward, 0 stop.
    static PanTiltSpeed SpeedRecord(double v);
    // Mode parameters with no whiteboard data, positions not set and zoom 0: read into, or
    // sent when only the mode changes.
    static VideoModeInfo EmptyModeInfo();

    // Request operations: each returns at once and does nothing once the worker has stopped.
    void MovePanTilt(double pan_speed, double tilt_speed);
    void AddPanTilt(double pan, double tilt);
    void SetPanTilt(long pan, long tilt);
    // Normalised zoom over the range the worker read from the camera.
    void SetZoom(double x);
    // Zoom in the camera's units, for callers whose range differs from the worker's.
    void SetZoomValue(long zoom);
    void SetRoll(double roll);
    void ResetPtz();
    // One-try requests whose outcome the model needs: each answers with its signal below.
    void NudgePanTilt(double pan, double tilt);
    void ResetCenterBias();
    // Home position of the overhead and desk-view modes, written with the mode's parameters.
    void ResetModePtz(VideoMode mode);
    void SetPresetPosition(VideoMode mode, const VideoModeInfo& info);
    void SetCheckTrack(bool check);
    void SetCheckVideoMode(bool check);
    void SetCheckDrawRects(bool check);

    bool stopped() const { return stopped_; }
    // Worker thread, as it ends: stops the timers on their own thread, drops whatever is
    // still queued to the worker, ignores every later request, and hands the worker to the
    // home thread, which deletes it.
    void Retire(QThread* home);
    // True for the one caller that may send the stop request to this worker; false for every
    // later caller and once the worker has stopped, so no one waits on a worker that is ending.
    bool ClaimStop();

public slots:
    void Init();
    void stopAllTimers();

signals:
    void toMovePanTilt(double pan_speed, double tilt_speed);
    void toAddPanTile(double pan, double tilt);
    void toSetPanTile(long pan, long tilt);
    void toSetZoom(long zoom);
    void toSetRoll(long roll);
    void toSetPresetPositionParams();
    void toNudgePanTilt(double pan, double tilt);
    void toResetCenterBias();
    void toResetModePtz(VideoMode mode);
    void panTiltNudged(bool ok);
    void centerBiasReset(bool ok);
    // read: the mode parameters came back; written: the home position was accepted.
    void modePtzReset(VideoMode mode, bool read, bool written);
    void checkTrack(bool check);
    void checkVideoMode(bool check);
    void toCheckDrawRects(bool check);
    void gotRect(std::vector<UVCRect> rects);
    void gotDrawRects(std::vector<DrawBoxInfo> boxes);
    void gotVideoMode(VideoMode mode, std::vector<uint8_t> whiteboard_data);
    void enterWhiteBoardFailed();
    void enterDeskViewFailed();
    void enterWhiteboardMode(std::vector<uint8_t> whiteboard_data);
    void zoomChangedFromCamera(double zoom);
    void checkTrackObjTimerStopped();
    void allTimersStopped();

private:
    void OnCheckTrack(bool check);
    void OnCheckVideoMode(bool check);
    void OnCheckDrawRects(bool check);
    void OnSetPresetPositionParams();
    void PollTrackObjects();
    void PollDrawBoxes();
    void PollVideoMode();
    void PresetStep();
    void HandleMovePanTilt(double pan_speed, double tilt_speed);
    void HandleAddPanTilt(double pan, double tilt);
    void SendSpeeds(double pan_value, double tilt_value, bool added);
    void HandleSetPanTilt(long pan, long tilt);
    void HandleSetZoom(long zoom);
    void HandleSetRoll(long roll);
    void HandleNudgePanTilt(double pan, double tilt);
    void HandleResetCenterBias();
    void HandleResetModePtz(VideoMode mode);
    // Up to five attempts of call, a pause after each failure; logs the outcome.
    void Retry(const std::function<bool()>& call, const std::function<void()>& on_success, const char* failure);
    void SwitchTimer(QTimer* timer, bool check);
    QTimer* MakeTimer(int interval_ms);

    uvc::UVCCameraController* controller_;
    uvc::UVCCameraExtendController* extension_;
    QTimer* trackObjectTimer_ = nullptr;
    QTimer* videoModeTimer_ = nullptr;
    QTimer* drawBoxTimer_ = nullptr;
    QTimer* presetTimer_ = nullptr;

    std::mutex presetMutex_;
    VideoModeInfo presetInfo_;
    VideoMode presetMode_ = VideoMode::Normal;

    int polledMode_ = 0;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> stopClaimed_{false};
    std::shared_ptr<std::vector<UVCRect>> trackObjects_;
    std::vector<DrawBoxInfo> drawBoxes_;
    // Read by Init on the worker thread, used by the request operations on the model's.
    CameraControlInfo zoomRange_;
    mutable std::mutex zoomRangeMutex_;

    const CameraTiming timing_;
};

}  // namespace Webcam
