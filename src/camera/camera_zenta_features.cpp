// Camera feature switches: extend functions, gestures, audio denoise and their reset.
#include "camera/camera_zenta.h"

#include "camera/camera_services.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

namespace Webcam {

// ---------------------------------------------------------------------------------------
// Camera feature switches

namespace {

using ExtendBitCommand = std::function<bool(uvc::UVCCameraExtendController&)>;

ExtendBitCommand ExtendBit(ExtendFunc bit, bool on) {
    return [bit, on](uvc::UVCCameraExtendController& extend) {
        return extend.EnableExtendFuncWork(static_cast<int>(bit), on);
    };
}

ExtendBitCommand GestureBit(GestureType bit, bool on) {
    return [bit, on](uvc::UVCCameraExtendController& extend) {
        return extend.EnableGestureWork(static_cast<int>(bit), on);
    };
}

}  // namespace

// Texts that end in ": " carry the value that was refused.
template <class T>
bool CameraZenta::SendExtendSetting(T* cache, T value, const ExtendCommand& send, const char* failure) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return false;
    }
    if (value == *cache) return false;
    if (!send(*extend)) {
        const std::string text(failure);
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ": ") == 0)
            LOG(VERBOSE) << text << value;
        else
            LOG(VERBOSE) << text;
        return false;
    }
    *cache = value;
    return true;
}

template <class T>
bool CameraZenta::ApplyExtendSetting(T* cache, T value, const ExtendCommand& send, const SettingTexts& texts,
                                     void (CameraZenta::*changed)()) {
    if (!SendExtendSetting(cache, value, send, texts.failure)) return false;
    if (texts.info)
        LOG(INFO) << texts.success << value;
    else
        LOG(VERBOSE) << texts.success << value;
    emit(this->*changed)();
    if (texts.report) ReportCameraChange();
    return true;
}

// The image settings' switches use the same pattern.
template bool CameraZenta::ApplyExtendSetting<bool>(bool*, bool, const ExtendCommand&, const SettingTexts&,
                                                    void (CameraZenta::*)());

void CameraZenta::ReportCameraChange() {
    if (!resetInProgress_) Services().reports->ReportAdjustCameraEvent(false);
}

void CameraZenta::setAiZoomChecked(bool v) {
    if (!SendExtendSetting(&aiZoomChecked_, v, ExtendBit(ExtendFunc::AiZoom, v), "failed to set ai zoom: ")) return;
    LOG(VERBOSE) << "set ai zoom: " << v;
    if (v) {
        // AI zoom frames by the camera's composition style; head when it cannot be read.
        int style = 1;
        const auto extend = GetExtendController();
        if (extend && extend->GetCompositionStyle(&style)) LOG(VERBOSE) << "get composition style from uvc_extend: " << style;
        compostionType_ = style;
        emit compostionTypeChanged();
    }
    emit aiZoomCheckedChanged();
    ReportCameraChange();
}

void CameraZenta::setCompostionType(int type) {
    ApplyExtendSetting(&compostionType_, type, [type](auto& e) { return e.SetCompositionStyle(type); },
                       {"set composition style: ", "failed to set compostion type: "}, &CameraZenta::compostionTypeChanged);
}

void CameraZenta::setMirrorChecked(bool v) {
    ApplyExtendSetting(&mirrorChecked_, v, ExtendBit(ExtendFunc::Mirror, v), {"set mirror: ", "failed to set mirror: "},
                       &CameraZenta::mirrorCheckedChanged);
}

void CameraZenta::setAutoTrackingEnabled(bool v) {
    ApplyExtendSetting(&enableAutoTracking_, v, ExtendBit(ExtendFunc::AutoTracking, v),
                       {"set enable_auto_tracking: ", "failed to set enable_auto_tracking: "},
                       &CameraZenta::enableAutoTrackingChanged);
}

void CameraZenta::setSingleTapTrackingEnabled(bool v) {
    ApplyExtendSetting(&enableSingleTapTracking_, v, ExtendBit(ExtendFunc::SingleTapTracking, v),
                       {"set enable_single_tap_tracking: ", "failed to set enable_single_tap_tracking: "},
                       &CameraZenta::enableSingleTapTrackingChanged);
}

// Firmware before the gate has no such bit. Turning it off there only updates the switch;
// turning it on there, or without a camera to send it to, is refused so the switch never
// shows a feature the camera does not run.
void CameraZenta::setSmartAdjustmentChecked(bool v) {
    if (v == smartAdjustmentChecked_) return;
    const auto extend = GetExtendController();
    if (extend && supportSmartAdjustment()) {
        if (!extend->EnableExtendFuncWork(static_cast<int>(ExtendFunc::SmartAdjustment), v)) {
            LOG(VERBOSE) << "failed to set smart Adjustment: " << v;
            return;
        }
        LOG(VERBOSE) << "set smart Adjustment: " << v;
    } else if (v) {
        LOG(WARNING) << "smart adjustment needs firmware later than " << kSmartAdjustmentVersion << ", refused";
        return;
    }
    smartAdjustmentChecked_ = v;
    emit smartAdjustmentCheckStateChanged();
    ReportCameraChange();
}

void CameraZenta::setStartupParamsEnabled(bool enable) {
    ApplyExtendSetting(&enableStartupParams_, enable, ExtendBit(ExtendFunc::StartupParams, enable),
                       {"set startup params enabled: ", "failed to set startup params: ", true, false},
                       &CameraZenta::enableStartupParamsChanged);
}

void CameraZenta::setVerticalModeEnabled(bool v) {
    if (v == enableVerticalMode_) return;
    ApplyExtendSetting(&enableVerticalMode_, v, [v](auto& e) { return e.EnableVerticalMode(v); },
                       {"set vertical mode: ", "failed to set vertical mode!", true}, &CameraZenta::verticalModeChanged);
}

void CameraZenta::setTrackingSpeed(int speed) {
    ApplyExtendSetting(&trackingSpeed_, speed, [speed](auto& e) { return e.SetTrackingSpeed(speed); },
                       {"set tracking speed: ", "failed to set tracking speed: "}, &CameraZenta::trackingSpeedChanged);
}

void CameraZenta::enableGestures(bool enable) {
    ApplyExtendSetting(&enableAllGestures_, enable, [enable](auto& e) { return e.EnableAllGestures(enable); },
                       {"set enable all gestures: ", "fail]ed to set enable all gestures status: "},
                       &CameraZenta::enableAllGesturesChanged);
}

// Nothing on the camera answers to the OK gesture.
void CameraZenta::setUseGestureOK(bool) {}

// The property's write is the full setter, so the switch shows what the camera runs.
void CameraZenta::setEnableAllGestures(bool is_use) { enableGestures(is_use); }

void CameraZenta::setUseGesturePalm(bool is_use) {
    ApplyExtendSetting(&useGesturePalm_, is_use, GestureBit(GestureType::Palm, is_use),
                       {"set gesture Palm to ", "failed to set gesture Palm"}, &CameraZenta::useGesturePalmChanged);
}

void CameraZenta::setUseGestureL(bool is_use) {
    ApplyExtendSetting(&useGestureL_, is_use, GestureBit(GestureType::L, is_use),
                       {"set gesture L to ", "failed to set gesture L"}, &CameraZenta::useGestureLChanged);
}

void CameraZenta::setUseGestureV(bool is_use) {
    ApplyExtendSetting(&useGestureV_, is_use, GestureBit(GestureType::V, is_use),
                       {"set gesture V to ", "failed to set gesture V"}, &CameraZenta::useGestureVChanged);
}

void CameraZenta::setAudioDenoise(bool is_use) {
    // Logged after the signal, unlike the other switches.
    const auto send = [is_use](uvc::UVCCameraExtendController& e) { return e.EnableAudioDenoise(is_use); };
    if (!SendExtendSetting(&audioDenoise_, is_use, ExtendCommand(send), "failed to set audio denoise: ")) return;
    emit audioDenoiseChanged();
    LOG(VERBOSE) << "change audio denoise : " << is_use;
}

// Each step goes through its own setter; a refused one is logged there and the reset goes on.
void CameraZenta::resetCameraSettings() {
    LOG(VERBOSE) << "RESET CameraSettings";
    Services().preview->closePreview();
    resetImageSettings();
    resetInProgress_ = true;
    enableGestures(true);
    setUseGesturePalm(true);
    setUseGestureL(true);
    setUseGestureV(true);
    setAiZoomChecked(false);
    setTrackingSpeed(1);
    setAntiFlash(0);
    setAudioDenoise(true);
    setCompostionType(1);
    setHdrChecked(false);
    setMirrorChecked(false);
    setSmartAdjustmentChecked(false);
    setVerticalModeEnabled(false);
    // The factory state has no presets: the list and the current camera's file are emptied.
    ptzPositionManager_->Clear();
    emit savedPTZCountChanged();
    Services().settings->Save();
    Services().preview->resetPreviewer();
    Services().reports->ReportAdjustCameraEvent(true);
    resetInProgress_ = false;
}

}  // namespace Webcam
