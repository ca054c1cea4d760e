#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "camera/camera_ptz_info.h"
#include "camera/detected_rect.h"
#include "modules/network/firmware_upgrade_task.h"
#include "uvc_camera_def.h"

class QThread;
class QTimer;

namespace uvc {
class UVCCameraController;
class UVCCameraExtendController;
}  // namespace uvc

namespace Webcam {

class CameraMonitor;
class CameraMonitorOwner;

// The model of one connected camera that the QML panels bind to. Lives on the GUI thread;
// the camera controller's refresh worker calls IsUpgrading and Init from its own thread.
// Init runs for one caller at a time.
class CameraZenta : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString ptzVersion READ ptzVersion CONSTANT)
    Q_PROPERTY(QString serialNum READ serialNum CONSTANT)
    Q_PROPERTY(bool enablePanTilt READ enablePanTilt NOTIFY enablePanTiltChanged)
    Q_PROPERTY(bool enableZoom READ enableZoom NOTIFY enableZoomChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(bool autoExposure READ autoExposure WRITE setAutoExposure NOTIFY autoExposureChanged)
    Q_PROPERTY(int iso READ iso WRITE setIso NOTIFY isoChanged)
    Q_PROPERTY(int shutter READ shutter WRITE setShutter NOTIFY shutterChanged)
    Q_PROPERTY(bool autoWhiteBalance READ autoWhiteBalance WRITE setAutoWhiteBalance NOTIFY autoWhiteBalanceChanged)
    Q_PROPERTY(int whiteBalance READ whiteBalance WRITE setWhiteBalance NOTIFY whiteBalanceChanged)
    Q_PROPERTY(int whiteBalanceMin READ whiteBalanceMin CONSTANT)
    Q_PROPERTY(int whiteBalanceMax READ whiteBalanceMax CONSTANT)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(double sharpeningLevel READ sharpeningLevel WRITE setSharpeningLevel NOTIFY sharpeningLevelChanged)
    Q_PROPERTY(float compensation READ compensation WRITE setCompensation NOTIFY compensationChanged)
    Q_PROPERTY(QList<int> isoList READ isoList CONSTANT)
    Q_PROPERTY(QList<qreal> shutterList READ shutterList NOTIFY shutterListChanged)
    Q_PROPERTY(bool enableStartupParams READ enableStartupParams WRITE setStartupParamsEnabled NOTIFY
                   enableStartupParamsChanged)
    Q_PROPERTY(bool hdrChecked READ hdrChecked WRITE setHdrChecked NOTIFY hdrCheckedStateChanged)
    Q_PROPERTY(bool autoFocusChecked READ autoFocusChecked WRITE setAutoFocusChecked NOTIFY autoFocusCheckStateChanged)
    Q_PROPERTY(double manualFocusValue READ manualFocusValue WRITE setManualFocusValue NOTIFY manualFocusValueChanged)
    Q_PROPERTY(double minManualFocusValue READ minManualFocusValue CONSTANT)
    Q_PROPERTY(double maxManualFocusValue READ maxManualFocusValue CONSTANT)
    Q_PROPERTY(bool useGesturePalm READ useGesturePalm WRITE setUseGesturePalm NOTIFY useGesturePalmChanged)
    Q_PROPERTY(bool useGestureL READ useGestureL WRITE setUseGestureL NOTIFY useGestureLChanged)
    Q_PROPERTY(bool useGestureV READ useGestureV WRITE setUseGestureV NOTIFY useGestureVChanged)
    Q_PROPERTY(bool useGestureOK READ useGestureOK WRITE setUseGestureOK NOTIFY useGestureOKChanged)
    Q_PROPERTY(bool enableAllGestures READ enableAllGestures WRITE setEnableAllGestures NOTIFY enableAllGesturesChanged)
    Q_PROPERTY(int trackingSpeed READ trackingSpeed WRITE setTrackingSpeed NOTIFY trackingSpeedChanged)
    Q_PROPERTY(int compostionType READ compostionType WRITE setCompostionType NOTIFY compostionTypeChanged)
    Q_PROPERTY(int antiFlash READ antiFlash WRITE setAntiFlash NOTIFY antiFlashChanged)
    Q_PROPERTY(bool audioDenoise READ audioDenoise WRITE setAudioDenoise NOTIFY audioDenoiseChanged)
    Q_PROPERTY(bool aiZoomChecked READ aiZoomChecked WRITE setAiZoomChecked NOTIFY aiZoomCheckedChanged)
    Q_PROPERTY(bool enableVerticalMode READ enableVerticalMode WRITE setVerticalModeEnabled NOTIFY verticalModeChanged)
    Q_PROPERTY(bool mirrorChecked READ mirrorChecked WRITE setMirrorChecked NOTIFY mirrorCheckedChanged)
    Q_PROPERTY(bool enableAutoTracking READ enableAutoTracking WRITE setAutoTrackingEnabled NOTIFY
                   enableAutoTrackingChanged)
    Q_PROPERTY(bool enableSingleTapTracking READ enableSingleTapTracking WRITE setSingleTapTrackingEnabled NOTIFY
                   enableSingleTapTrackingChanged)
    Q_PROPERTY(bool smartAdjustmentChecked READ smartAdjustmentChecked WRITE setSmartAdjustmentChecked NOTIFY
                   smartAdjustmentCheckStateChanged)
    Q_PROPERTY(bool selectingPerson READ selectingPerson NOTIFY selectingPersonChanged)
    Q_PROPERTY(bool autoTrackingMode READ autoTrackingMode NOTIFY autoTrackingModeChanged)
    Q_PROPERTY(bool whiteBoardMode READ whiteBoardMode NOTIFY whiteBoardModeChanged)
    Q_PROPERTY(bool overheadShotMode READ overheadShotMode NOTIFY overheadShotModeChanged)
    Q_PROPERTY(bool deskViewMode READ deskViewMode NOTIFY deskViewModeChanged)
    Q_PROPERTY(QList<Webcam::DetectedRect*> rects READ rects NOTIFY rectsChanged)
    Q_PROPERTY(QList<Webcam::DetectedRect*> drawRects READ drawRects NOTIFY drawRectsChanged)
    Q_PROPERTY(int savedPTZCount READ savedPTZCount NOTIFY savedPTZCountChanged)
    Q_PROPERTY(int videoMode READ videoMode NOTIFY videoModeChanged)
    Q_PROPERTY(Webcam::FirmwareUpgradeTask* upgradeTask READ upgradeTask CONSTANT)

public:
    // Who started a change of the camera's video mode.
    enum TriggerType { Unknow = 0, App = 1, Gesture = 2, Preset = 3, Hotkey = 4 };
    Q_ENUM(TriggerType)

    // Threshold versions of the firmware-version gates.
    static const char kStartupParamsVersion[];
    static const char kAutoTrackingByCameraVersion[];
    static const char kSmartAdjustmentVersion[];

    explicit CameraZenta(const std::string& devicePath, QObject* parent = nullptr);
    ~CameraZenta() override;

    // Identity.
    QString devicePath() const { return devicePathText_; }
    // Copies under a lock: the refresh thread may write them while the GUI thread reads.
    QString GetUuid() const;
    QString version() const;
    QString displayName() const { return displayName_; }
    QString ptzVersion() const { return ptzVersion_; }
    QString serialNum() const { return serialNum_; }

    // The two library controllers. A later Init may replace them on another thread, so
    // users keep the copy they got for the whole of their work.
    std::shared_ptr<uvc::UVCCameraExtendController> GetExtendController() const;
    std::shared_ptr<uvc::UVCCameraController> GetController() const;

    // Property getters.
    bool enablePanTilt() const;
    bool enableZoom() const;
    double zoom() const;
    bool autoExposure() const { return autoExposure_; }
    int iso() const { return iso_; }
    int shutter() const { return shutter_; }
    bool autoWhiteBalance() const { return autoWhiteBalance_; }
    int whiteBalance() const { return whiteBalance_; }
    int whiteBalanceMin() const { return whiteBalanceRange_.first; }
    int whiteBalanceMax() const { return whiteBalanceRange_.second; }
    double brightness() const { return brightness_; }
    double contrast() const { return contrast_; }
    double saturation() const { return saturation_; }
    double sharpeningLevel() const { return sharpeningLevel_; }
    float compensation() const { return compensation_; }
    QList<int> isoList() const { return isoList_; }
    QList<qreal> shutterList() const { return shutterList_; }
    bool enableStartupParams() const { return enableStartupParams_; }
    bool hdrChecked() const { return hdrChecked_; }
    bool autoFocusChecked() const { return autoFocusChecked_; }
    double manualFocusValue() const { return manualFocusValue_; }
    double minManualFocusValue() const { return minManualFocusValue_; }
    double maxManualFocusValue() const { return maxManualFocusValue_; }
    bool useGesturePalm() const { return useGesturePalm_; }
    bool useGestureL() const { return useGestureL_; }
    bool useGestureV() const { return useGestureV_; }
    bool useGestureOK() const { return useGestureOK_; }
    bool enableAllGestures() const { return enableAllGestures_; }
    int trackingSpeed() const { return trackingSpeed_; }
    int compostionType() const { return compostionType_; }
    int antiFlash() const { return antiFlash_; }
    bool audioDenoise() const { return audioDenoise_; }
    bool aiZoomChecked() const { return aiZoomChecked_; }
    bool enableVerticalMode() const { return enableVerticalMode_; }
    bool mirrorChecked() const { return mirrorChecked_; }
    bool enableAutoTracking() const { return enableAutoTracking_; }
    bool enableSingleTapTracking() const { return enableSingleTapTracking_; }
    bool smartAdjustmentChecked() const { return smartAdjustmentChecked_; }
    bool selectingPerson() const { return selectingPerson_; }
    bool autoTrackingMode() const;
    bool whiteBoardMode() const;
    bool overheadShotMode() const;
    bool deskViewMode() const;
    QList<DetectedRect*> rects() const;
    QList<DetectedRect*> drawRects() const;
    int savedPTZCount() const;
    int videoMode() const { return videoMode_; }

    // Initialisation from the device (camera controller's refresh worker).
    void Init();
    bool IsUpgrading();
    // Re-emits the change signals so that views bound to this camera read it again.
    void RefreshUI();
    // The ISO number and shutter denominator of the current indexes; 0 outside the lists.
    int IsoValue() const;
    int ShutterValue() const;
    bool inited() const { return inited_; }

    // Process-wide upgrade bookkeeping, keyed by the camera's uuid.
    static void AddReconnectingCamera(const QString& uuid);
    static bool IsReconnectingCamera(const QString& uuid);
    static void RemoveReconnectingCamera(const QString& uuid);
    static void AddUpgradeVersion(const QString& uuid, const QString& version);
    static void RemoveUpgradeVersion(const QString& uuid);
    // After a failed upgrade: the camera is no longer taken for one being flashed.
    static void ForgetUpgrade(const QString& uuid);

    // Firmware-version gates.
    static bool IsNewerVersion(QString version, QString threshold);
    bool Support4K30Fps() const;

    // Monitor worker.
    void StartMonitor();
    void StopMonitor(bool notify);

    void SetMaxZoom(int max);

    // Exposure values read back from the camera, mapped onto the offered lists.
    float getCompensationFromCamera();
    int getIsoFromCamera();
    int getShutterFromCamera();
    // An EV value rounded to the nearest multiple of 0.25 as the panel offers them.
    static float RoundCompensation(float ev);

    void setStartupParamsEnabled(bool enable);
    void CameraVideoModeChanged(VideoMode mode, bool notify);
    void setDrawRectsEnabled(bool enable);

    // Translated once at start and again by translate(); shown when a seventh preset is saved.
    static QString PresetLimitText();

    Q_INVOKABLE void translate();
    Q_INVOKABLE bool supportAutoTrackingTriggeredByCamera();
    Q_INVOKABLE bool supportSmartAdjustment();
    Q_INVOKABLE bool supportSetStartupParamsToCamera();
    Q_INVOKABLE void reduceZoom(double reduce_v);
    Q_INVOKABLE void addZoom(double add_v);
    Q_INVOKABLE void dragMovePanTilt(double pan_offset, double tilt_offset);
    Q_INVOKABLE void dragDropTransition();
    Q_INVOKABLE void reduceBrightness(double reduce_v);
    Q_INVOKABLE void addBrightness(double add_v);
    Q_INVOKABLE void reduceContrast(double reduce_v);
    Q_INVOKABLE void addContrast(double add_v);
    Q_INVOKABLE void reduceSaturation(double reduce_v);
    Q_INVOKABLE void addSaturation(double add_v);
    Q_INVOKABLE void reduceSharpness(double reduce_v);
    Q_INVOKABLE void addSharpness(double add_v);
    Q_INVOKABLE void enterReadOnlyStorageMode();
    Q_INVOKABLE bool gettingTrackObjs();

public slots:
    Webcam::FirmwareUpgradeTask* upgradeTask();

    void movePanTilt(double pan_speed, double tilt_speed);
    void addPanTilt(double pan, double tilt);
    void setZoom(double zoom);
    void resetPTZ();

    void savePTZ(int index, QString name);
    void savePTZ(int index);
    void renamePTZ(int index, QString name);
    void usePTZ(int index);
    void delPTZ(int index);
    Webcam::PtzPositionManager* ptzPosition();
    void onUIModeChanged();

    void setAutoExposure(bool is_auto);
    void setIso(int v);
    void setShutter(int v);
    void setAutoWhiteBalance(bool is_auto);
    void setWhiteBalance(int v);
    void setBrightness(double v);
    void setContrast(double v);
    void setSaturation(double v);
    void setSharpeningLevel(double v);
    void setCompensation(float v);
    void setHdrChecked(bool checked);
    void setAutoFocusChecked(bool checked);
    void setManualFocusValue(long value);
    void setAntiFlash(int type);
    void resetImageSettings();

    void setUseGesturePalm(bool is_use);
    void setUseGestureL(bool is_use);
    void setUseGestureV(bool is_use);
    void setUseGestureOK(bool is_use);
    void setEnableAllGestures(bool is_use);
    void enableGestures(bool enable);
    void setTrackingSpeed(int speed);
    void setCompostionType(int type);
    void setAudioDenoise(bool is_use);
    void setAiZoomChecked(bool v);
    void setMirrorChecked(bool v);
    void setAutoTrackingEnabled(bool v);
    void setSingleTapTrackingEnabled(bool v);
    void setVerticalModeEnabled(bool v);
    void setSmartAdjustmentChecked(bool v);
    void resetCameraSettings();

    void setVideoModeToCamera(VideoMode mode, std::vector<uint8_t> whiteborad_extenddata);
    void setVideoModeToCamera(VideoMode mode);
    void autoTrackClicked(Webcam::CameraZenta::TriggerType reason);
    void whiteBoardClicked(Webcam::CameraZenta::TriggerType reason);
    void overheadShotClicked(Webcam::CameraZenta::TriggerType reason);
    void deskViewClicked(Webcam::CameraZenta::TriggerType reason);
    void readyAutoTrack();
    void exitTrackingMode();
    void stopSelecting();
    void selectRect(float x, float y);

signals:
    void enablePanTiltChanged();
    void enableZoomChanged();
    void zoomChanged();
    void ptzInfosChanged();
    void autoExposureChanged();
    void isoChanged();
    void shutterChanged();
    void autoWhiteBalanceChanged();
    void whiteBalanceChanged();
    void brightnessChanged();
    void contrastChanged();
    void saturationChanged();
    void sharpeningLevelChanged();
    void useGesturePalmChanged();
    void useGestureLChanged();
    void useGestureVChanged();
    void useGestureOKChanged();
    void enableAllGesturesChanged();
    void trackingSpeedChanged();
    void compostionTypeChanged();
    void antiFlashChanged();
    void audioDenoiseChanged();
    void aiZoomCheckedChanged();
    void verticalModeChanged();
    void mirrorCheckedChanged();
    void enableAutoTrackingChanged();
    void enableSingleTapTrackingChanged();
    void savedPTZCountChanged();
    void selectingPersonChanged();
    void autoTrackingModeChanged();
    void whiteBoardModeChanged();
    void overheadShotModeChanged();
    void deskViewModeChanged();
    void rectsChanged();
    void drawRectsChanged();
    void videoModeChanged();
    void shutterListChanged();
    void compensationChanged();
    void hdrCheckedStateChanged();
    void autoFocusCheckStateChanged();
    void manualFocusValueChanged();
    void enterWhiteBoardFailed();
    // Not emitted: a stop goes to the one worker being stopped, through its owner.
    void stopAllTimers();
    void enableStartupParamsChanged();
    void monitorTimersStopped();
    void enterVideoModeFailed(int video_mode);
    void importantUpdateChanged();
    void updateNotesChanged();
    void downloadFinished();
    void smartAdjustmentCheckStateChanged();

private slots:
    void handleVideoModeChangeEvent();

private:
    // Lets the tests put the camera into states that other work drives (video mode, indexes).
    friend class CameraZentaTestPeer;

    // The device-list entry whose display name is this camera's device path.
    void BindControllers(const CaptureDeviceInfo& entry);
    void ReadExtendFunctions(uvc::UVCCameraExtendController& extend);
    void ReadFocus(uvc::UVCCameraController& controller);
    void ReadPictureControls(uvc::UVCCameraController& controller);
    // Runs fn on the camera's own thread: now when already there, else queued.
    void RunOnOwnThread(std::function<void()> fn);
    void SetDeviceProperty(const char* name, const QVariant& value);
    void ArmImageReport();
    // Shared steps of the image and feature setters: one picture control by its row, a
    // value sent through the extension unit (compare, send, cache; false when nothing
    // changed), and the adjust-camera report that a reset holds back.
    void SetPictureControl(int row, double value);
    using ExtendCommand = std::function<bool(uvc::UVCCameraExtendController&)>;
    template <class T>
    bool SendExtendSetting(T* cache, T value, const ExtendCommand& send, const char* failure);
    // The whole pattern on top: success logged (at Info when asked), change signal, report;
    // true when the setting was applied.
    struct SettingTexts {
        const char* success;
        const char* failure;
        bool info = false;
        bool report = true;
    };
    template <class T>
    bool ApplyExtendSetting(T* cache, T value, const ExtendCommand& send, const SettingTexts& texts,
                            void (CameraZenta::*changed)());
    void ReportCameraChange();
    // Steps of the AI-mode workflow.
    void SetSelectingPerson(bool selecting);
    void ToggleVideoMode(TriggerType reason, VideoMode target, const char* text);
    void SetNormalModeKeepingTrigger();
    void ReportZoomTimeout();
    void OnPanTiltDeferTimeout();
    void OnZoomDeferTimeout();
    void OnStopMoveTimeout();
    // Worker answers to the nudge and the resets, on this model's thread.
    void OnPanTiltNudged(bool ok);
    void OnCenterBiasReset(bool ok);
    void OnModePtzReset(VideoMode mode, bool read, bool written);
    void FinishResetPtz();

    // Monitor worker: its owner, connections and end. Callers keep the pointer Monitor
    // returns for the whole of their work: it keeps the worker alive while another thread
    // stops it.
    std::shared_ptr<CameraMonitor> Monitor() const;
    void ConnectMonitor(const std::shared_ptr<CameraMonitorOwner>& owner);
    void TeardownMonitor(const std::shared_ptr<CameraMonitorOwner>& owner);
    void ReleaseMonitor(CameraMonitor* monitor);
    void SetIdentity(const QString& uuid, const QString& version);
    void OnZoomFromCamera(double x);
    // Sends a normalised zoom to the camera in this model's units and shows it.
    void ApplyZoom(CameraMonitor& monitor, double zoom);
    void ArmZoomReport(const char* reason, double start_value);
    void DeselectPreset();
    // Monitor reports that the AI modes handle.
    void OnTrackObjects(const std::vector<UVCRect>& rects);
    void OnDrawBoxes(const std::vector<DrawBoxInfo>& boxes);
    void OnWhiteboardModeFailed();
    void OnDeskViewModeFailed();
    void InitToneCurve();
    QTimer* MakeTimer(const char* name, int interval_ms, bool single_shot);
    // Presets: the camera's position as a preset stores it, and the two ways of recalling one.
    bool ReadPresetPosition(uvc::UVCCameraExtendController& extend, PtzInfo* record);
    bool RecallInOneStep(uvc::UVCCameraExtendController& extend, int index, const PtzInfo& preset);
    bool RecallInSteps(CameraMonitor& monitor, int index, const PtzInfo& preset);

    // Identity.
    const std::string devicePath_;
    QString devicePathText_;
    QString uuid_;
    QString version_;
    QString serialNum_;
    QString displayName_;
    QString ptzVersion_;
    std::atomic<bool> inited_{false};

    // Device access.
    mutable std::mutex controllerMutex_;
    std::shared_ptr<uvc::UVCCameraController> controller_;
    std::shared_ptr<uvc::UVCCameraExtendController> extendController_;
    std::shared_ptr<CameraMonitorOwner> monitorOwner_;
    std::atomic<bool> monitorReleased_{false};
    mutable std::mutex monitorMutex_;
    // Two overlapping camera-list refreshes must not initialise the camera at once.
    std::mutex initMutex_;
    // Guards uuid_ and version_.
    mutable std::mutex identityMutex_;

    CameraControlInfo zoomInfo_;

    // Exposure and picture.
    bool autoExposure_ = false;
    bool autoWhiteBalance_ = false;
    bool autoFocusChecked_ = false;
    bool hdrChecked_ = false;
    int iso_ = 0;
    int shutter_ = 0;
    int whiteBalance_ = 0;
    float compensation_ = 0.0f;
    double brightness_ = 0.0;
    double contrast_ = 0.0;
    double saturation_ = 0.0;
    double sharpeningLevel_ = 0.0;
    std::pair<std::int32_t, std::int32_t> whiteBalanceRange_{0, 0};
    std::pair<std::int32_t, std::int32_t> brightnessRange_{0, 0};
    std::pair<std::int32_t, std::int32_t> contrastRange_{0, 0};
    std::pair<std::int32_t, std::int32_t> saturationRange_{0, 0};
    std::pair<std::int32_t, std::int32_t> sharpnessRange_{0, 0};
    std::int32_t manualFocusValue_ = 0;
    std::int32_t minManualFocusValue_ = 0;
    std::int32_t maxManualFocusValue_ = 0;
    int antiFlash_ = 0;
    QList<int> isoList_;
    QList<qreal> shutterList_;

    // Feature switches.
    bool aiZoomChecked_ = false;
    bool mirrorChecked_ = false;
    bool enableVerticalMode_ = false;
    bool enableAutoTracking_ = false;
    bool enableSingleTapTracking_ = false;
    bool smartAdjustmentChecked_ = false;
    bool enableStartupParams_ = false;
    bool audioDenoise_ = false;
    bool useGesturePalm_ = false;
    bool useGestureL_ = false;
    bool useGestureV_ = false;
    bool useGestureOK_ = false;
    bool enableAllGestures_ = false;
    int compostionType_ = 1;
    int trackingSpeed_ = 1;

    // Video mode and AI state.
    int videoMode_ = static_cast<int>(VideoMode::Normal);
    int trackRequest_ = 0;
    TriggerType triggerType_ = Unknow;
    bool gettingTrackObjs_ = false;
    bool selectingPerson_ = false;
    bool whiteboardEntered_ = false;
    bool deskViewEntered_ = false;
    bool drawRectsEnabled_ = false;
    std::vector<std::uint8_t> whiteboardData_ = std::vector<std::uint8_t>(36, 0);
    QList<std::shared_ptr<DetectedRect>> rects_;
    QList<std::shared_ptr<DetectedRect>> drawRects_;
    // Each camera keeps its own tracking retries and selection guard.
    int trackRetryCount_ = 0;
    std::optional<std::int64_t> lastSelectTimeMs_;

    // Presets and gimbal moves.
    std::shared_ptr<PtzPositionManager> ptzPositionManager_;
    double lastDragPan_ = 0.0;
    double lastDragTilt_ = 0.0;
    // Shared by all cameras (GUI thread only): the last move and zoom sent straight to a
    // worker and the last drag motion, in milliseconds since the epoch.
    static qint64 lastDirectMove_;
    static qint64 lastDirectZoom_;
    static qint64 lastDragMove_;

    // Timers, children of this object.
    QTimer* panTiltDeferTimer_ = nullptr;
    QTimer* zoomDeferTimer_ = nullptr;
    QTimer* stopMoveTimer_ = nullptr;
    QTimer* modeRetryTimer_ = nullptr;
    QTimer* zoomReportTimer_ = nullptr;
    QTimer* imageReportTimer_ = nullptr;

    // Firmware upgrade and reports. The task may end itself while the camera lives.
    QPointer<FirmwareUpgradeTask> upgradeTask_;
    bool upgradeTaskHandedOver_ = false;
    std::atomic<bool> resetInProgress_{false};

    static std::mutex reconnectingMutex_;
    static QStringList reconnectingCameras_;
    static std::mutex upgradeVersionMutex_;
    static QMap<QString, QString> upgradeVersions_;
    static QString presetLimitText_;
};

}  // namespace Webcam

Q_DECLARE_METATYPE(VideoMode)
