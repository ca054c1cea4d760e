// The report operations: one usage event each, built from the state of the moment.
#include "modules/ThinkingData/data_reporter.h"

#include "camera/camera_previewer.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/spline/spline_manager.h"
#include "settings/app_settings.h"

#include <QDateTime>

namespace Webcam {

namespace {

// Converts to UTF-8, so the length of the result counts bytes, not characters: "é" becomes two
// bytes. A null QString gives an empty string.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The two events word these settings differently; both forms are what the service expects.
std::string ConnectAntiFlicker(int value) { return value == 1 ? "50hz" : value == 2 ? "60hz" : "auto"; }
// Differs from the connect form only in the capital H; 0 and any value other than 1 or 2 read as
// "auto" in both.
std::string AdjustAntiFlicker(int value) { return value == 1 ? "50Hz" : value == 2 ? "60Hz" : "auto"; }
// 0, 1 and 2 give the same words as in AdjustTrackingSpeed; only the fallback differs. A value of
// 3 is "slow" here and "normal" there, so merging the two would change what one event reports.
std::string ConnectTrackingSpeed(int value) { return value == 0 ? "fast" : value == 1 ? "normal" : "slow"; }
// Tests for 2 explicitly and leaves "normal" as the fallback, the reverse of the connect form.
std::string AdjustTrackingSpeed(int value) { return value == 0 ? "fast" : value == 2 ? "slow" : "normal"; }

// Scales a fraction to whole percent and cuts off the rest instead of rounding: 0.456 gives 45,
// and -0.456 gives -45.
int Percent(double normalised) { return static_cast<int>(normalised * 100); }

}  // namespace

// Sends one of two events. While openAppPending_ is set, the first call that has consent becomes
// "open_app" and uses only toMode; later calls become "window_switch_status" with both modes.
void DataReporter::ReportWindowSwitchStatusEvent(int fromMode, int toMode) {
    // When Deferred takes the call over, the lambda runs this whole method again later, so
    // consent, the pending flag and camera state are read at that time and not at the call. It has
    // to stay the first statement: anything placed above it would run twice for a deferred call.
    if (Deferred([=] { ReportWindowSwitchStatusEvent(fromMode, toMode); })) return;
    // Checked before the pending flag is touched: a switch made without consent leaves the flag
    // set, and the first switch after consent still reports the start.
    if (!ConsentGiven()) return;
    const bool openApp = openAppPending_;
    // Cleared before anything is sent, so that one start gives one "open_app".
    openAppPending_ = false;
    Record("ReportWindowSwitchStatusEvent", {fromMode, toMode, openApp});
    Properties properties;
    GetCameraSerialNum(properties);
    if (openApp) {
        // Reports whether the preview is in the PreviewOccupied state at this moment; any other
        // preview state gives false.
        properties.SetBool("camera_opened", CameraPreviewer::Instance()->state() == CameraPreviewer::PreviewOccupied);
        properties.SetString("status", UIModeName(toMode));
        AddSystemInfo(properties);
        AddSysLocale(properties);
        AddAppLocale(properties);
        Post("open_app", properties);
        return;
    }
    // Reached only when no start was pending, so fromMode names a mode the window really left.
    properties.SetString("starting_status", UIModeName(fromMode));
    properties.SetString("ending_status", UIModeName(toMode));
    Post("window_switch_status", properties);
}

// The string is taken by value and copied again by the [=] capture, so a deferred run does not
// depend on the caller's buffer. The other methods with string parameters rely on the same thing;
// a reference parameter turned into a captured pointer or view would break it.
void DataReporter::ReportCloseAppEvent(std::string method) {
    if (Deferred([=] { ReportCloseAppEvent(method); })) return;
    if (!ConsentGiven()) return;
    Record("ReportCloseAppEvent", {QString::fromStdString(method)});
    Properties properties;
    AddAppLocale(properties);
    AddSystemInfo(properties);
    AddSysLocale(properties);
    GetCameraSerialNum(properties);
    GetAppUIMode(properties);
    properties.SetString("close_method", method);
    Post("close_app", properties);
}

// Takes a snapshot of the current camera's settings and versions. The caller passes nothing, so a
// deferred call describes the camera that is current when the event is built.
void DataReporter::ReportCameraConnectionEvent() {
    if (Deferred([=] { ReportCameraConnectionEvent(); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    // Returning before Record keeps a dropped event out of the record as well as off the wire. The
    // other methods that need a camera keep the same order.
    if (!camera) return;
    Record("ReportCameraConnectionEvent", {});
    Properties properties;
    GetCameraSerialNum(properties);
    AddCameraFeatures(properties, *camera);
    // Must use the Connect helpers: the Adjust ones give "50Hz" where this event has "50hz".
    properties.SetString("anti_flicker", ConnectAntiFlicker(camera->antiFlash()));
    properties.SetString("tracking_speed", ConnectTrackingSpeed(camera->trackingSpeed()));
    properties.SetBool("camera_focus", camera->autoFocusChecked());
    properties.SetString("firmware_version", Utf8(camera->version()));
    properties.SetString("gimbal_version", Utf8(camera->ptzVersion()));
    properties.SetString("current_mode", ModeName(camera->videoMode()));
    properties.SetBool("exposure", camera->autoExposure());
    properties.SetBool("wb_mode", camera->autoWhiteBalance());
    // The size of the whole camera list, not only of the camera described above.
    properties.SetInt("connected_count", CameraController::Instance()->cameraList().size());
    Post("connect_camera", properties);
}

// Sends the full set of camera settings whichever one was changed; reset is passed through to mark
// the cause.
void DataReporter::ReportAdjustCameraEvent(bool reset) {
    if (Deferred([=] { ReportAdjustCameraEvent(reset); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportAdjustCameraEvent", {reset});
    Properties settings;
    AddCameraFeatures(settings, *camera);
    // The same state that the connection event sends as "camera_focus"; the key differs between
    // the two events.
    settings.SetBool("af", camera->autoFocusChecked());
    settings.SetString("anti_flicker", AdjustAntiFlicker(camera->antiFlash()));
    settings.SetString("tracking_speed", AdjustTrackingSpeed(camera->trackingSpeed()));
    settings.SetBool("reset", reset);
    Properties properties;
    GetCameraSerialNum(properties);
    // The settings go out nested under "image_settings", while the serial number stays at the top
    // level beside them.
    properties.SetObject("image_settings", settings);
    Post("adjust_camera_settings", properties);
}

// Sends only the values that are in effect: which keys appear depends on the automatic exposure
// and white balance switches, so a reader of the event must look at "exposure" and "wb_mode"
// first.
void DataReporter::ReportAdjustImageEvent(bool reset) {
    if (Deferred([=] { ReportAdjustImageEvent(reset); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportAdjustImageEvent", {reset});
    Properties settings;
    settings.SetBool("exposure", camera->autoExposure());
    // With automatic exposure on, only the compensation is sent. With it off, ISO, shutter and the
    // curve take its place, so "ev" and "iso" never occur together.
    if (camera->autoExposure()) {
        settings.SetNumber("ev", camera->compensation());
    } else {
        settings.SetInt("iso", camera->IsoValue());
        settings.SetInt("shutter", camera->ShutterValue());
        // The curve comes from the spline manager and not from the camera object, unlike the other
        // values here.
        settings.SetList("curve", SplineManager::Instance()->GetCurveValues());
    }
    settings.SetBool("wb_mode", camera->autoWhiteBalance());
    // In automatic mode the key is left out altogether, so a missing "wb" is not a value of 0.
    if (!camera->autoWhiteBalance()) settings.SetInt("wb", camera->whiteBalance());
    // The four picture levels are fractions in the camera object and go out as whole percent, so
    // 0.5 is sent as 50.
    settings.SetInt("brightness", Percent(camera->brightness()));
    settings.SetInt("saturation", Percent(camera->saturation()));
    settings.SetInt("contrast", Percent(camera->contrast()));
    settings.SetInt("sharpness", Percent(camera->sharpeningLevel()));
    settings.SetBool("reset", reset);
    Properties properties;
    GetCameraSerialNum(properties);
    properties.SetObject("image_settings", settings);
    Post("adjust_image_settings", properties);
}

// Both modes come from the caller, because by the time a deferred event is built the camera could
// no longer tell the previous one. No camera is needed, so the event is not dropped for want of
// one.
void DataReporter::ReportSwitchModeEvent(int trigger, int lastMode, int currentMode) {
    if (Deferred([=] { ReportSwitchModeEvent(trigger, lastMode, currentMode); })) return;
    if (!ConsentGiven()) return;
    Record("ReportSwitchModeEvent", {trigger, lastMode, currentMode});
    Properties properties;
    properties.SetString("last_mode", ModeName(lastMode));
    properties.SetString("current_mode", ModeName(currentMode));
    properties.SetString("switch_method", SwitchMethodName(trigger));
    GetCameraSerialNum(properties);
    GetAppUIMode(properties);
    Post("switch_mode", properties);
}

void DataReporter::ReportAddPresetEvent(int mode, int presetCount) {
    if (Deferred([=] { ReportAddPresetEvent(mode, presetCount); })) return;
    if (!ConsentGiven()) return;
    Record("ReportAddPresetEvent", {mode, presetCount});
    Properties properties;
    properties.SetString("preset_mode", ModeName(mode));
    // The count is the caller's figure from the moment of the call; it is not looked up again
    // here.
    properties.SetInt("current_preset_number", presetCount);
    GetCameraSerialNum(properties);
    Post("add_preset", properties);
}

void DataReporter::ReportClickPresetEvent(int mode) {
    if (Deferred([=] { ReportClickPresetEvent(mode); })) return;
    if (!ConsentGiven()) return;
    Record("ReportClickPresetEvent", {mode});
    Properties properties;
    GetCameraSerialNum(properties);
    GetAppUIMode(properties);
    properties.SetString("preset_mode", ModeName(mode));
    Post("click_preset", properties);
}

void DataReporter::ReportResetPTZEvent() {
    if (Deferred([=] { ReportResetPTZEvent(); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportResetPTZEvent", {});
    Properties properties;
    GetCameraSerialNum(properties);
    // Read from the camera when the event is built, whereas the preset events get their mode from
    // the caller.
    properties.SetString("current_mode", ModeName(camera->videoMode()));
    Post("click_reset", properties);
}

// The two zoom values and the method are fixed at the call, but the tracking and AI zoom flags are
// read from the camera when the event is built.
void DataReporter::ReportZoomEvent(std::string method, int startZoom, int endZoom) {
    if (Deferred([=] { ReportZoomEvent(method, startZoom, endZoom); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportZoomEvent", {QString::fromStdString(method), startZoom, endZoom});
    Properties properties;
    properties.SetInt("starting_zoom", startZoom);
    properties.SetInt("ending_zoom", endZoom);
    properties.SetBool("tracking_status", camera->autoTrackingMode());
    properties.SetBool("ai_zoom_status", camera->aiZoomChecked());
    properties.SetString("switch_method", method);
    GetCameraSerialNum(properties);
    GetAppUIMode(properties);
    Post("zoom", properties);
}

// The screenshot code calls this on the render thread; the current camera may change on the
// GUI thread meanwhile, so the event is built there.
void DataReporter::ReportCaptureEvent(int fileSizeKB, bool success) {
    if (Deferred([=] { ReportCaptureEvent(fileSizeKB, success); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportCaptureEvent", {fileSizeKB, success});
    Properties properties;
    GetCameraSerialNum(properties);
    AddStreamInfo(properties, *camera);
    properties.SetNumber("file_size", Hundredths(fileSizeKB));
    properties.SetBool("success", success);
    Post("click_screenshot", properties);
}

// Turning the preview on needs a camera to describe the stream; turning it off does not, so that
// event still goes out when no camera is current.
void DataReporter::ReportPreviewChangeEvent(std::string reason, bool on) {
    if (Deferred([=] { ReportPreviewChangeEvent(reason, on); })) return;
    if (!ConsentGiven()) return;
    Properties properties;
    if (on) {
        CameraZenta* camera = CurrentCamera();
        if (!camera) return;
        GetCameraSerialNum(properties);
        AddStreamInfo(properties, *camera);
    } else {
        GetCameraSerialNum(properties);
        // The reason is sent only for "preview_off"; for "preview_on" it appears in the record
        // alone.
        properties.SetString("reason", reason);
    }
    // Placed after the branch, so that a preview start dropped for lack of a camera is not
    // recorded.
    Record("ReportPreviewChangeEvent", {QString::fromStdString(reason), on});
    Post(on ? "preview_on" : "preview_off", properties);
}

// Serves both ends of a recording. A start uses only audioDevice; an end uses endingReason,
// duration and fileSize. The record holds all five arguments either way.
void DataReporter::ReportRecordingEvent(bool start, std::string audioDevice, std::string endingReason, float fileSize,
                                        int duration) {
    if (Deferred([=] { ReportRecordingEvent(start, audioDevice, endingReason, fileSize, duration); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportRecordingEvent", {start, QString::fromStdString(audioDevice), QString::fromStdString(endingReason),
                                    fileSize, duration});
    Properties properties;
    GetCameraSerialNum(properties);
    AddStreamInfo(properties, *camera);
    if (start) {
        properties.SetString("audio_device", audioDevice);
        Post("start_recording", properties);
        return;
    }
    properties.SetString("ending_reason", endingReason);
    properties.SetInt("duration", duration);
    properties.SetNumber("file_size", fileSize);
    Post("finish_recording", properties);
}

void DataReporter::ReportHotkeyEvent(std::string key, std::string function) {
    if (Deferred([=] { ReportHotkeyEvent(key, function); })) return;
    if (!ConsentGiven()) return;
    Record("ReportHotkeyEvent", {QString::fromStdString(key), QString::fromStdString(function)});
    Properties properties;
    GetCameraSerialNum(properties);
    properties.SetString("key", key);
    properties.SetString("function", function);
    // The setting as it stands when the event is built; it is not tied to the particular key.
    properties.SetBool("isGlobal", AppSettings::Instance()->enableGlobalHotkey());
    Post("hotkey", properties);
}

// The two calls work as a pair through tutorialStartMs_: showing stores the time, hiding subtracts
// it. Shown at 10000 ms and hidden at 13500 ms, the elapsed time is 3500 ms before Hundredths.
void DataReporter::ReportGestureTutorialEvent(bool visible) {
    if (Deferred([=] { ReportGestureTutorialEvent(visible); })) return;
    if (!ConsentGiven()) return;
    Record("ReportGestureTutorialEvent", {visible});
    Properties properties;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (visible) {
        // Stored only past the consent check, so a tutorial opened without consent sets no start
        // time.
        tutorialStartMs_ = now;
        GetCameraSerialNum(properties);
        Post("gesture_tutorial_on", properties);
        return;
    }
    GetCameraSerialNum(properties);
    // Without any start, a duration from the epoch would be decades long.
    const qint64 elapsed = tutorialStartMs_ > 0 ? now - tutorialStartMs_ : 0;
    properties.SetNumber("duration", float(Hundredths(elapsed)));
    Post("gesture_tutorial_off", properties);
}

void DataReporter::ReportShowAboutCollectionWindowEvent(bool isAboutWindow) {
    if (Deferred([=] { ReportShowAboutCollectionWindowEvent(isAboutWindow); })) return;
    if (!ConsentGiven()) return;
    Record("ReportShowAboutCollectionWindowEvent", {isAboutWindow});
    Properties properties;
    properties.SetString("window_type", isAboutWindow ? "about" : "collection");
    Post("show_about_collection_window", properties);
}

void DataReporter::ReportAboutCollectionClickEvent(bool isAboutWindow, bool allow) {
    if (Deferred([=] { ReportAboutCollectionClickEvent(isAboutWindow, allow); })) return;
    Record("ReportAboutCollectionClickEvent", {isAboutWindow, allow});
    Properties properties;
    // The flag picks the pair of words and allow picks one of the pair: the about window gives
    // "tick" or "untick", the collection window "agree" or "cancel".
    properties.SetString("result", isAboutWindow ? (allow ? "tick" : "untick") : (allow ? "agree" : "cancel"));
    Post("click_about_collection", properties);
}

void DataReporter::ReportStartDownloadingFirmwareEvent(std::string newVersion) {
    if (Deferred([=] { ReportStartDownloadingFirmwareEvent(newVersion); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportStartDownloadingFirmwareEvent", {QString::fromStdString(newVersion)});
    Properties properties;
    GetCameraSerialNum(properties);
    properties.SetString("old_firmware_version", Utf8(camera->version()));
    // The caller names the new version here, while the finish event asks UpdateVersionOf for it.
    properties.SetString("new_firmware_version", newVersion);
    Post("start_download_firmware", properties);
}

void DataReporter::ReportFinishDownloadingFirmwareEvent(bool success, qint64 durationMs, std::string reason) {
    if (Deferred([=] { ReportFinishDownloadingFirmwareEvent(success, durationMs, reason); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportFinishDownloadingFirmwareEvent", {success, durationMs, QString::fromStdString(reason)});
    Properties properties;
    GetCameraSerialNum(properties);
    properties.SetString("old_firmware_version", Utf8(camera->version()));
    properties.SetString("new_firmware_version", Utf8(UpdateVersionOf(*camera)));
    properties.SetBool("success", success);
    properties.SetString("reason_string", reason);
    properties.SetNumber("duration", float(Hundredths(durationMs)));
    Post("finish_download_firmware", properties);
}

void DataReporter::ReportStartUpdateEvent() {
    if (Deferred([=] { ReportStartUpdateEvent(); })) return;
    if (!ConsentGiven()) return;
    CameraZenta* camera = CurrentCamera();
    if (!camera) return;
    Record("ReportStartUpdateEvent", {});
    // Keeps the serial number and target version for ReportFinishUpdateEvent, which may run while
    // the camera is rebooting and cannot be asked for them.
    updateSerialNum_ = Utf8(camera->serialNum());
    updateTargetVersion_ = Utf8(UpdateVersionOf(*camera));
    Properties properties;
    GetCameraSerialNum(properties);
    properties.SetString("old_firmware_version", Utf8(camera->version()));
    properties.SetString("new_firmware_version", updateTargetVersion_);
    Post("start_update_firmware", properties);
}

// On success the version is read from the camera if there is one, else taken from what
// ReportStartUpdateEvent stored; with neither, nothing is sent. A failure uses the stored values
// directly. The old version must come from the caller, since a flashed camera already reports the
// new one.
void DataReporter::ReportFinishUpdateEvent(bool success, qint64 uploadMs, qint64 updateMs, std::string oldVersion,
                                           std::string reason) {
    if (Deferred([=] { ReportFinishUpdateEvent(success, uploadMs, updateMs, oldVersion, reason); })) return;
    if (!ConsentGiven()) return;
    Properties properties;
    if (success) {
        // A flash can end before the camera list has found the rebooted camera again; the
        // update's own record names that camera, so the success is not lost.
        CameraZenta* camera = updateSerialNum_.empty() ? CurrentCamera() : CameraController::Instance()->camera();
        if (camera) {
            GetCameraSerialNum(properties);
            // What the camera now reports, which can differ from the stored target version.
            properties.SetString("new_firmware_version", Utf8(camera->version()));
        } else if (!updateSerialNum_.empty()) {
            properties.SetString("camera_serial_number", updateSerialNum_);
            properties.SetString("new_firmware_version", updateTargetVersion_);
        } else {
            return;
        }
    } else {
        properties.SetString("camera_serial_number", updateSerialNum_);
        // For a failed update this is the version aimed at, not one the camera is known to run.
        properties.SetString("new_firmware_version", updateTargetVersion_);
    }
    // Recorded only once the event is certain to be sent, after the early return above.
    Record("ReportFinishUpdateEvent",
           {success, uploadMs, updateMs, QString::fromStdString(oldVersion), QString::fromStdString(reason)});
    properties.SetString("old_firmware_version", oldVersion);
    properties.SetBool("success", success);
    properties.SetString("reason_string", reason);
    properties.SetNumber("upload_duration", float(Hundredths(uploadMs)));
    properties.SetNumber("update_duration", float(Hundredths(updateMs)));
    Post("finish_update_firmware", properties);
}

}  // namespace Webcam
