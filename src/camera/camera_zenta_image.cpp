// Image settings: exposure, picture controls, white balance, focus and the tone curve.
#include "camera/camera_zenta.h"

#include "camera/camera_services.h"
#include "camera/camera_zenta_helpers.h"
#include "utilities/log/logger.h"
#include "uvc_camera.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace Webcam {

using namespace zenta_detail;

// ---------------------------------------------------------------------------------------
// Exposure: what Init needs of the image settings

void CameraZenta::setAutoExposure(bool is_auto) {
    // A repeat request ends here with no command, signal or report. During resetImageSettings this
    // means a camera already on automatic exposure keeps its cached compensation_, and the
    // setCompensation(0.0f) that follows compares against that.
    if (is_auto == autoExposure_) {
        LOG(INFO) << "auto_exposure_: " << is_auto << ", no difference, return";
        return;
    }
    const auto controller = GetController();
    const auto extend = GetExtendController();
    if (!controller || !extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // Manual exposure starts from the values the automatic exposure is using.
    int isoIndex = 0;
    int shutterIndex = 0;
    // Both reads come before the mode switch, while the automatic exposure still drives the
    // sensor. They give positions in isoList_ and shutterList_, not device values, which is the
    // form setIso and setShutter take further down.
    if (!is_auto) {
        isoIndex = getIsoFromCamera();
        shutterIndex = getShutterFromCamera();
    }
    if (!extend->EnableAutoExposure(is_auto)) {
        LOG(VERBOSE) << "failed to set auto exposure status";
        return;
    }
    LOG(INFO) << "set auto exposure: " << is_auto;
    bool current = false;
    // The read-back serves the log alone. autoExposure_ takes the requested mode even when this
    // read fails or disagrees, because the camera has already accepted the command.
    if (extend->GetAutoExposure(&current))
        LOG(INFO) << "current exposure status: " << current;
    else
        LOG(INFO) << "failed to get exposure status";
    autoExposure_ = is_auto;
    // The tone curve carries the exposure mode; its editor belongs to the GUI thread.
    RunOnOwnThread([this] { InitToneCurve(); });
    // Going to automatic fetches the compensation for the panel and sends nothing. Going to manual
    // does send the captured ISO and shutter, through their setters; if either is refused, the
    // mode stays manual and that setter's cached index is left as it was.
    if (is_auto) {
        compensation_ = getCompensationFromCamera();
        emit compensationChanged();
    } else {
        setIso(isoIndex);
        setShutter(shutterIndex);
    }
    ArmImageReport();
    emit autoExposureChanged();
}

// Takes an index into isoList_, not an ISO number. There is no comparison with iso_, so the same
// index is sent again; the switch to manual exposure relies on that, since the cached index may
// match while the camera has been choosing its own ISO.
void CameraZenta::setIso(int v) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (v < 0 || v >= isoList_.size()) {
        LOG(VERBOSE) << "invalid iso";
        return;
    }
    if (!extend->SetIso(isoList_[v])) {
        LOG(VERBOSE) << "failed to set iso";
        return;
    }
    iso_ = v;
    LOG(VERBOSE) << "set iso to " << isoList_[v];
    emit isoChanged();
    ArmImageReport();
}

// Works like setIso, with an index into shutterList_, but the command goes through the standard
// controller and not the extend one. With an empty list each index is refused, including the 0
// that getShutterFromCamera gives in that case.
void CameraZenta::setShutter(int v) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (v < 0 || v >= shutterList_.size()) {
        LOG(VERBOSE) << "invalid shutter";
        return;
    }
    if (!controller->SetShutter(static_cast<std::int32_t>(shutterList_[v]))) {
        LOG(VERBOSE) << "failed to set shutter speed";
        return;
    }
    shutter_ = v;
    LOG(VERBOSE) << "set shutter to " << shutterList_[v];
    emit shutterChanged();
    ArmImageReport();
}

// The camera's EV rounded to a multiple of 0.25, in single precision.
float CameraZenta::getCompensationFromCamera() {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0.0f;
    }
    // Starts at 0 so that a failed read that leaves it untouched comes out as 0 EV: 500 hundredths
    // is already a multiple of 25 and rounds to itself.
    float ev = 0.0f;
    if (extend->GetExposureCompensation(&ev))
        LOG(INFO) << "get Exposure Compensation from uvc_extend: " << ev;
    else
        LOG(VERBOSE) << "get Exposure Compensation failed!";
    return RoundCompensation(ev);
}

// Works in hundredths offset by 5 EV so that the integer steps stay non-negative over the
// camera's range; single precision, as the panel's values are floats.
float CameraZenta::RoundCompensation(float ev) {
    // Splits the hundredths into whole steps of 25 and a remainder; 12 or less rounds down, 13 or
    // more rounds up. For 0.375 EV, 537.5 is cut to 537, which is 21 steps and 12 over, so 525 and
    // 0.25 EV. For 0.4 EV, 540 leaves 15 over, so 550 and 0.5 EV. The cast cuts toward zero, which
    // equals rounding down only while the offset value is not negative, hence the 5 EV offset.
    const float scaled = (ev + 5.0f) * 100.0f;
    const int n = static_cast<int>(scaled);
    const int q = n / 25;
    const int r = n - 25 * q;
    const int m = r > 12 ? 25 * (q + 1) : 25 * q;
    return static_cast<float>(m) / 100.0f - 5.0f;
}

// Index of the offered ISO nearest to the camera's; a failed read counts as the highest ISO.
int CameraZenta::getIsoFromCamera() {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0;
    }
    // last() needs an element, so isoList_ must be filled before this runs.
    int value = isoList_.last();
    std::int16_t iso = 0;
    if (extend->GetIso(&iso)) {
        // The controller hands the ISO over as a signed 16-bit number. Going through the unsigned
        // type keeps values above 32767 positive: a raw -25536 is read as 40000.
        value = static_cast<std::uint16_t>(iso);
        LOG(INFO) << "get iso from uvc_extend: " << value;
    } else {
        LOG(VERBOSE) << "failed to get iso from uvc_extend";
    }
    // The camera may run an ISO that the list does not offer. Between neighbours 100 and 125, a
    // reading of 112 gives the index of 100, being 12 away against 13.
    return NearestIndex(isoList_, value);
}

// Index of the offered shutter speed nearest to the camera's; a failed read counts as the slowest.
int CameraZenta::getShutterFromCamera() {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return 0;
    }
    // An empty list has no last entry, so 0 stands in and NearestIndex then returns 0 without
    // reading an element.
    std::int32_t value = shutterList_.isEmpty() ? 0 : static_cast<std::int32_t>(shutterList_.last());
    if (controller->GetShutter(&value))
        LOG(INFO) << "get shutter from uvc_extend: " << value;
    else
        LOG(VERBOSE) << "failed to get shutter speed from uvc_extend";
    return NearestIndex(shutterList_, value);
}

// Opens a three-second window that folds later image changes into one report.
void CameraZenta::ArmImageReport() {
    // Changes made before initialisation or during a reset open no window. A running timer is not
    // restarted, so the window counts from the first change; restarting it would let a long slider
    // drag put the report off for as long as it lasts.
    if (!inited_ || resetInProgress_ || !imageReportTimer_ || imageReportTimer_->isActive()) return;
    imageReportTimer_->start();
}

// The reason and the starting zoom travel as dynamic properties on the timer, so whoever starts it
// must set them first; a missing one reads as an empty text or 0. The end value is taken when the
// timer fires, so zoom steps made in between merge into one report.
void CameraZenta::ReportZoomTimeout() {
    const std::string reason = zoomReportTimer_->property("reason").toString().toStdString();
    const int startValue = zoomReportTimer_->property("start_value").toInt();
    Services().reports->ReportZoomEvent(reason, startValue, zoomInfo_.value);
}


// ---------------------------------------------------------------------------------------
// Tone curve

void CameraZenta::InitToneCurve() {
    // The editor works on the current camera; one that is not current yet gets its curve
    // when the controller makes it current.
    if (Services().cameras->current() != this) return;
    Services().toneCurve->InitSpline();
}

// ---------------------------------------------------------------------------------------
// Image settings

namespace {

// Rows of SetPictureControl.
constexpr int kBrightnessRow = 0, kContrastRow = 1, kSaturationRow = 2, kSharpnessRow = 3;
// The exposure compensation the panel offers, in EV either way.
constexpr float kMaxCompensation = 3.0f;

// The camera's code for an anti-flicker choice: automatic is 3, 50 and 60 Hz keep their numbers.
std::int32_t PowerLineCode(int antiFlash) { return antiFlash == 0 ? 3 : antiFlash; }

}  // namespace

// Common path of the four picture sliders. The row picks the cached value, device range, command
// and signal; the value is a fraction from 0 to 1 of that range. The cache and the signal follow
// only after the camera accepts the command, so a refusal leaves the panel on the old value.
void CameraZenta::SetPictureControl(int row, double value) {
    // Pointers to members let one static table serve each CameraZenta object, as they are applied
    // to this at the point of use. The send functions capture nothing, which is what lets them be
    // plain function pointers.
    struct Row {
        double CameraZenta::*cache;
        std::pair<std::int32_t, std::int32_t> CameraZenta::*range;
        bool (*send)(uvc::UVCCameraController&, std::int32_t);
        void (CameraZenta::*changed)();
        const char* name;
    };
    // The order must match the row constants above, which index this table.
    static const std::array<Row, 4> kRows = {{
        {&CameraZenta::brightness_, &CameraZenta::brightnessRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetBrightness(static_cast<std::int16_t>(v)); },
         &CameraZenta::brightnessChanged, "brightness"},
        {&CameraZenta::contrast_, &CameraZenta::contrastRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetContrast(static_cast<std::uint16_t>(v)); },
         &CameraZenta::contrastChanged, "contrast"},
        {&CameraZenta::saturation_, &CameraZenta::saturationRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetSaturation(static_cast<std::uint16_t>(v)); },
         &CameraZenta::saturationChanged, "saturation"},
        {&CameraZenta::sharpeningLevel_, &CameraZenta::sharpnessRange_,
         [](uvc::UVCCameraController& c, std::int32_t v) { return c.SetSharpness(static_cast<std::uint16_t>(v)); },
         &CameraZenta::sharpeningLevelChanged, "sharpening_level"},
    }};
    // at() throws for a row outside the table; a negative one becomes a huge index in the cast and
    // throws too.
    const Row& control = kRows.at(static_cast<size_t>(row));
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // NaN equals nothing, so it passes this test and is stopped by the range check below.
    if (value == this->*control.cache) {
        LOG(INFO) << control.name << ": " << value << " needn`t change";
        return;
    }
    // QML can send these; turned into a device value they would be undefined or wrap.
    if (!std::isfinite(value) || value < 0.0 || value > 1.0) {
        LOG(WARNING) << "invalid " << control.name << ": " << value;
        LOG(VERBOSE) << "failed to set " << control.name << ": " << StringPrintf("%f", value);
        return;
    }
    const auto& range = this->*control.range;
    // Maps the fraction onto the device range and cuts toward zero. With a range of 0 to 255, 0.5
    // gives 127.5 and sends 127; with -64 to 64, 0.75 gives 32.
    const auto device = static_cast<std::int32_t>(value * (range.second - range.first) + range.first);
    if (!control.send(*controller, device)) {
        LOG(VERBOSE) << "failed to set " << control.name << ": " << StringPrintf("%f", value);
        return;
    }
    // Keeps the fraction as requested, not the truncated device value, so the slider stays where
    // it was put and the add and reduce steps build on it. It is stored before the signal so that
    // handlers read the new value.
    this->*control.cache = value;
    LOG(VERBOSE) << "set " << control.name << " to " << value;
    emit(this->*control.changed)();
    ArmImageReport();
}

void CameraZenta::setBrightness(double v) { SetPictureControl(kBrightnessRow, v); }
void CameraZenta::setContrast(double v) { SetPictureControl(kContrastRow, v); }
void CameraZenta::setSaturation(double v) { SetPictureControl(kSaturationRow, v); }
void CameraZenta::setSharpeningLevel(double v) { SetPictureControl(kSharpnessRow, v); }

// The steps clamp at the end they move toward: 0.95 plus 0.1 becomes 1.0 instead of being refused
// as out of range. Once at the end, the clamped value equals the cache and SetPictureControl
// returns without a command.
void CameraZenta::addBrightness(double add_v) { setBrightness(std::min(1.0, brightness_ + add_v)); }
void CameraZenta::reduceBrightness(double reduce_v) { setBrightness(std::max(0.0, brightness_ - reduce_v)); }
void CameraZenta::addContrast(double add_v) { setContrast(std::min(1.0, contrast_ + add_v)); }
void CameraZenta::reduceContrast(double reduce_v) { setContrast(std::max(0.0, contrast_ - reduce_v)); }
void CameraZenta::addSaturation(double add_v) { setSaturation(std::min(1.0, saturation_ + add_v)); }
void CameraZenta::reduceSaturation(double reduce_v) { setSaturation(std::max(0.0, saturation_ - reduce_v)); }
void CameraZenta::addSharpness(double add_v) { setSharpeningLevel(std::min(1.0, sharpeningLevel_ + add_v)); }
void CameraZenta::reduceSharpness(double reduce_v) { setSharpeningLevel(std::max(0.0, sharpeningLevel_ - reduce_v)); }

// Steps of 0.25 EV: a difference of 0.1 or less is the value the panel already shows.
void CameraZenta::setCompensation(float v) {
    const auto extend = GetExtendController();
    if (!extend) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (std::fabs(v - compensation_) <= 0.1f) {
        LOG(INFO) << "compensation: " << v << ", needn`t change";
        return;
    }
    // A NaN fails the comparison above and so arrives here. Exactly 3 EV either way is still
    // accepted.
    if (!std::isfinite(v) || std::fabs(v) > kMaxCompensation) {
        LOG(WARNING) << "invalid compensation: " << v;
        LOG(VERBOSE) << "failed to set compensation";
        return;
    }
    // The value goes out and is cached as given; rounding to quarter steps is applied to values
    // read from the camera, not here.
    if (!extend->SetExposureCompensation(v)) {
        LOG(VERBOSE) << "failed to set compensation";
        return;
    }
    compensation_ = v;
    LOG(VERBOSE) << "set compensation: " << v;
    emit compensationChanged();
    ArmImageReport();
}

void CameraZenta::setWhiteBalance(int v) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // Both ends of the range are allowed. The check has to precede the 16-bit cast below, where
    // 70000, for example, would wrap to 4464.
    if (v < whiteBalanceRange_.first || v > whiteBalanceRange_.second) {
        // The signal sends the slider back to the cached value; nothing changed to report.
        LOG(VERBOSE) << "invalid white balance value: " << v;
        emit whiteBalanceChanged();
        return;
    }
    if (!controller->SetWhiteBalance(static_cast<std::uint16_t>(v))) {
        LOG(VERBOSE) << "failed to set white balance: " << StringPrintf("%f", static_cast<double>(v));
        return;
    }
    whiteBalance_ = v;
    LOG(VERBOSE) << "set white balance to " << v;
    emit whiteBalanceChanged();
    ArmImageReport();
}

// Sends the mode even if it is already set, so a reset puts the camera on automatic whatever the
// cache says.
void CameraZenta::setAutoWhiteBalance(bool is_auto) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (!controller->EnableAutoWhiteBalance(is_auto)) {
        LOG(VERBOSE) << "failed to set white balance mode";
        return;
    }
    autoWhiteBalance_ = is_auto;
    if (!is_auto) {
        // Manual starts from the temperature the camera chose; the slider moves in steps of 50.
        std::uint16_t temperature = 0;
        if (controller->GetWhiteBalanceValue(&temperature)) {
            LOG(INFO) << "get white balance value fro uvc: " << temperature;
            // Integer division rounds down to a step: 5230 / 50 * 50 is 5200. This changes the
            // panel's value only; nothing is sent, so the camera stays at its own temperature
            // until the slider moves.
            whiteBalance_ = temperature / 50 * 50;
            emit whiteBalanceChanged();
        } else {
            // The camera took the mode all the same, so the panel must show it.
            LOG(VERBOSE) << "failed to get white balance";
        }
    }
    emit autoWhiteBalanceChanged();
    LOG(VERBOSE) << "set auto white balance " << is_auto;
    ArmImageReport();
}

void CameraZenta::setHdrChecked(bool checked) {
    const auto send = [checked](uvc::UVCCameraExtendController& extend) {
        return extend.EnableExtendFuncWork(static_cast<int>(ExtendFunc::Hdr), checked);
    };
    // A false result also covers an unchanged value or an absent controller, so the exposure
    // values below are refreshed only after a real switch. The template is defined in another
    // source file and links here through its explicit bool instantiation; a setting of another
    // type would need one of its own.
    if (!ApplyExtendSetting(&hdrChecked_, checked, send, {"set HDR: ", "failed to set HDR: "},
                            &CameraZenta::hdrCheckedStateChanged))
        return;
    if (checked) {
        // HDR runs on automatic exposure at 0 EV; the camera needs no command for that.
        autoExposure_ = true;
        compensation_ = 0.0f;
        emit autoExposureChanged();
        emit compensationChanged();
        return;
    }
    // With HDR off, the camera decides which exposure mode is in force, so it is asked. If that
    // fails, autoExposure_ keeps its cached value and the branch below follows it.
    const auto extend = GetExtendController();
    bool autoExposure = false;
    if (extend && extend->GetAutoExposure(&autoExposure)) {
        LOG(INFO) << "get exposure status from uvc_extend: " << autoExposure;
        autoExposure_ = autoExposure;
        emit autoExposureChanged();
    } else {
        LOG(INFO) << "failed to get exposure status";
    }
    if (autoExposure_) {
        compensation_ = getCompensationFromCamera();
        emit compensationChanged();
    } else {
        // Assigned directly, unlike in setAutoExposure: the camera already runs these values, so
        // calling setIso and setShutter would only send them back to it.
        iso_ = getIsoFromCamera();
        shutter_ = getShutterFromCamera();
        emit isoChanged();
        emit shutterChanged();
    }
}

void CameraZenta::setAntiFlash(int type) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    // antiFlash_ holds the panel's choice, not the device code: for automatic it stores 0 while 3
    // is sent. Comparing against the code would make automatic look changed on each call.
    if (type == antiFlash_) return;
    const std::int32_t code = PowerLineCode(type);
    if (!controller->SetPowerLineFrequency(code)) {
        LOG(VERBOSE) << "failed to set power line frequency: " << type;
        return;
    }
    antiFlash_ = type;
    LOG(VERBOSE) << "set power line frequency: " << code;
    emit antiFlashChanged();
    // Reported at once as a camera change, not through the image report window. In
    // resetCameraSettings the reset flag keeps it silent.
    ReportCameraChange();
}

void CameraZenta::setAutoFocusChecked(bool checked) {
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (checked == autoFocusChecked_) return;
    if (!controller->EnableAutoFocus(checked)) {
        LOG(VERBOSE) << "failed to set AF: " << checked;
        return;
    }
    autoFocusChecked_ = checked;
    LOG(VERBOSE) << "set AF: " << checked;
    emit autoFocusCheckStateChanged();
    // Only switching autofocus off needs more work: the lens stays where autofocus left it, and
    // the manual slider has to take over that position. It is read, not sent, so the picture does
    // not jump.
    if (checked) return;
    std::int32_t focus = 0;
    // If the position cannot be read, manual mode still stands and the slider keeps its earlier
    // value.
    if (!controller->GetFocus(&focus)) {
        LOG(VERBOSE) << "failed to get manual focus from uvc";
        return;
    }
    LOG(VERBOSE) << "get manual focus value from uvc: " << focus;
    if (focus == manualFocusValue_) return;
    manualFocusValue_ = focus;
    emit manualFocusValueChanged();
}

// The value is in the camera's focus units, not a fraction. A refusal leaves the cache and the
// panel as they were, and neither focus setter opens an image report window.
void CameraZenta::setManualFocusValue(long value) {
    if (value == manualFocusValue_) return;
    const auto controller = GetController();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (!controller->SetFocus(static_cast<std::int32_t>(value))) {
        LOG(VERBOSE) << "failed to set Manual focus value: " << value;
        return;
    }
    manualFocusValue_ = static_cast<std::int32_t>(value);
    LOG(VERBOSE) << "set Manual Focus: " << value;
    emit manualFocusValueChanged();
}

// One report for the whole reset, flagged as such; the setters it runs report nothing.
void CameraZenta::resetImageSettings() {
    LOG(VERBOSE) << "RESET ImageSettings";
    // Makes ArmImageReport return early in the setters below. A setter that is refused logs it and
    // the reset carries on with the next.
    resetInProgress_ = true;
    setAutoWhiteBalance(true);
    // Comes before setCompensation because switching to automatic loads the camera's compensation
    // into the cache. If that is 0.75, the 0 below differs by more than 0.1 and is sent; in the
    // other order it would be compared with an older value and could be skipped.
    setAutoExposure(true);
    setCompensation(0.0f);
    // 0.5 is the middle of each control's device range, whatever its limits are. A control already
    // cached at 0.5 gets no command.
    setBrightness(0.5);
    setContrast(0.5);
    setSaturation(0.5);
    setSharpeningLevel(0.5);
    Services().toneCurve->resetControlPoint();
    Services().reports->ReportAdjustImageEvent(true);
    // Cleared even when called from resetCameraSettings, which therefore raises the flag itself
    // after this returns and not before. An early return added above would leave the flag set and
    // silence later reports.
    resetInProgress_ = false;
}

}  // namespace Webcam
