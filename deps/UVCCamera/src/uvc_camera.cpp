/*
 * Connects the public uvc calls to the layers below. The free functions go to the process's port
 * backend for video input, device-change notices, audio and time, or to global helpers for listing
 * and path parsing, and turn the answers into public types. The two facade classes hold nothing
 * but a shared implementation object: each method hands its arguments to the method of the same
 * name there and passes back its result, if it has one. The facades add no range check, lock or
 * retry, so such rules belong in the implementation classes.
 */
#include "uvc_camera.h"

#include <utility>

#include "port/port.h"
#include "win/device/dshow_helper.h"
#include "win/uvc_camera_win.h"

namespace uvc {

// The leading :: selects the global function. Without it the name would resolve to this very
// function, which would call itself without end. HRESULT is an alias of std::int32_t, so the
// status passes through unconverted and the definition matches the header's declaration.
std::int32_t GetCaptureDeviceList(std::vector<CaptureDeviceInfo>* list) { return ::GetCaptureDeviceList(list); }

// Registers listener for device changes and returns a token that stands for the registration. The
// listener stays registered until the last copy of the token is destroyed or reset; a caller that
// ignores the return value ends the watch at once.
std::shared_ptr<void> WatchDeviceChanges(std::function<void()> listener) {
    // The token holds the backend it registered with, so the listener leaves that
    // backend even when the process's backend was replaced meanwhile.
    std::shared_ptr<port::Backend> backend = port::GetBackend();
    // The id is what removal needs later, so the token's deleter captures it by value together
    // with the backend.
    const int id = backend->AddDevicesChangedListener(std::move(listener));
    // The token owns a null pointer because only its deleter matters. A shared_ptr built with a
    // deleter runs it when the last owner goes, even for null, and that removes the listener. An
    // active token therefore tests false, so callers must not read it as a success flag.
    return std::shared_ptr<void>(nullptr, [backend, id](void*) { backend->RemoveDevicesChangedListener(id); });
}

// Reduces the port's status codes to the four results a caller can act on. The order counts:
// success is tested first, then the two failures with a result of their own, and the rest falls
// through to Failed. A null input needs no check here, since the port function answers it with
// E_POINTER, which ends as Failed.
VideoInputResult GetVideoInput(const std::string& device_path, const VideoFormatRequest& format, VideoInput* input) {
    const HRESULT hr = port::GetVideoInput(device_path, format, input);
    // Tests the sign, not equality with S_OK, so S_FALSE (1) also counts as Ok.
    if (SUCCEEDED(hr)) return VideoInputResult::Ok;
    // The comparison needs the wrapped number: 1167 is 0x48F, so the status is 0x8007048F. The
    // bare 1167 is positive and would never equal it.
    if (hr == HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED)) return VideoInputResult::NotConnected;
    // Here 170 is 0xAA, which makes the status 0x800700AA.
    if (hr == HRESULT_FROM_WIN32(ERROR_BUSY)) return VideoInputResult::Busy;
    return VideoInputResult::Failed;
}

// For example, 1920 and 1080 give "1920x1080", the form FFmpeg accepts for its video_size option.
std::string VideoSizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Reads the vendor and product id out of a device path. Both outputs are required, and both are
// written together or not at all.
bool GetUsbIds(const std::string& device_path, std::uint16_t* vendor_id, std::uint16_t* product_id) {
    if (!vendor_id || !product_id) return false;
    // No USB device has vendor id 0, so an untouched 0 means the path named no ids.
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    // Parses into locals, so a path without ids leaves the caller's variables as they were.
    GetVidPidFromDevicePath(device_path, &vendor, &product);
    // Only the vendor id decides. A product id of 0 beside a nonzero vendor id is still returned
    // as a success.
    if (vendor == 0) return false;
    *vendor_id = vendor;
    *product_id = product;
    return true;
}

// Asks the backend that is current at the time of the call. An object obtained earlier is not
// exchanged when the process's backend is replaced, so ask again after such a change.
std::shared_ptr<AudioCaptureBackend> GetAudioCapture() { return port::GetBackend()->GetAudioCapture(); }

// Returns the bare tick count of the backend's clock. count() drops the unit, and readings can be
// compared only when they come from the same backend's clock.
std::int64_t CaptureClockNow() { return port::GetBackend()->GetClock().Now().count(); }

// Builds a PCM description in which the derived fields agree with each other: bytes per second
// equals the sample rate times the block size. For 2 channels, 48000 Hz and 16 bits, a block is 2
// * 16 / 8 = 4 bytes and a second is 192000 bytes.
WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits_per_sample) {
    WaveFormat format;
    format.format_tag = kWaveFormatPcm;
    format.channels = channels;
    format.samples_per_sec = sample_rate;
    // The product is a bit rate in 32-bit unsigned arithmetic and has to stay below 2^32 before
    // the division. 48000 * 2 * 16 is 1536000, far below that.
    format.avg_bytes_per_sec = sample_rate * channels * bits_per_sample / 8;
    // Dividing last keeps sample sizes that are not whole bytes exact: 2 channels of 12 bits give
    // 24 / 8 = 3 bytes, while 12 / 8 first would give 1 and a block of 2.
    format.block_align = static_cast<std::uint16_t>(channels * bits_per_sample / 8);
    format.bits_per_sample = bits_per_sample;
    // Plain PCM has no format data after the fixed fields, so the extra size is 0.
    format.extra_size = 0;
    return format;
}

// The concrete implementation class is named only in this constructor; the methods below see just
// the base interface. Another implementation can be put in here without touching them.
UVCCameraController::UVCCameraController(const CaptureDeviceInfo& entry)
    : imp_(std::make_shared<WinUVCCameraController>(entry)) {}

bool UVCCameraController::GetMediaFormats(std::vector<UVCVideoFormat>* formats) {
    return imp_->GetMediaFormats(formats);
}

// The other facade has a method of the same name with different parameter types, which goes to a
// different implementation object. The two are not interchangeable.
bool UVCCameraController::SetPanTiltSpeed(ValuePair pan, ValuePair tilt) { return imp_->SetPanTiltSpeed(pan, tilt); }

bool UVCCameraController::GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt) { return imp_->GetPanTiltSpeed(pan, tilt); }

bool UVCCameraController::GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt) {
    return imp_->GetPanTiltInfo(pan, tilt);
}

bool UVCCameraController::SetPanTiltPosition(std::int32_t pan, std::int32_t tilt) {
    return imp_->SetPanTiltPosition(pan, tilt);
}

// The argument is the UVC code, not a frequency: 60 Hz is code 2, and passing 60 would not select
// it.
bool UVCCameraController::SetPowerLineFrequency(std::int32_t code) { return imp_->SetPowerLineFrequency(code); }

bool UVCCameraController::GetPowerLineFrequency(std::int32_t* code) { return imp_->GetPowerLineFrequency(code); }

bool UVCCameraController::GetZoomInfo(CameraControlInfo* info) { return imp_->GetZoomInfo(info); }

bool UVCCameraController::GetZoom(std::int32_t* value) { return imp_->GetZoom(value); }

bool UVCCameraController::SetZoom(std::int32_t value) { return imp_->SetZoom(value); }

bool UVCCameraController::GetFocusInfo(CameraControlInfo* info) { return imp_->GetFocusInfo(info); }

bool UVCCameraController::GetFocus(std::int32_t* value) { return imp_->GetFocus(value); }

bool UVCCameraController::SetFocus(std::int32_t value) { return imp_->SetFocus(value); }

bool UVCCameraController::GetAutoFocus(bool* on) { return imp_->GetAutoFocus(on); }

bool UVCCameraController::EnableAutoFocus(bool on) { return imp_->EnableAutoFocus(on); }

bool UVCCameraController::GetRollInfo(CameraControlInfo* info) { return imp_->GetRollInfo(info); }

bool UVCCameraController::GetRoll(std::int32_t* value) { return imp_->GetRoll(value); }

bool UVCCameraController::SetRoll(std::int32_t value) { return imp_->SetRoll(value); }

// Answers a question about the camera, so false here means no roll control rather than a failed
// command.
bool UVCCameraController::IsRollSupported() { return imp_->IsRollSupported(); }

bool UVCCameraController::GetShutterList(std::vector<std::int32_t>* shutters) { return imp_->GetShutterList(shutters); }

bool UVCCameraController::SetShutter(std::int32_t value) { return imp_->SetShutter(value); }

bool UVCCameraController::GetShutter(std::int32_t* value) { return imp_->GetShutter(value); }

bool UVCCameraController::EnableAutoExposure(bool on) { return imp_->EnableAutoExposure(on); }

bool UVCCameraController::GetAutoExposure(bool* on) { return imp_->GetAutoExposure(on); }

bool UVCCameraController::GetBrightnessInfo(CameraControlInfo* info) { return imp_->GetBrightnessInfo(info); }

// Brightness is signed, as in the UVC standard, while contrast, saturation, sharpness and white
// balance below are unsigned. Keep the types apart, or negative brightness values would turn into
// large positive ones.
bool UVCCameraController::SetBrightness(std::int16_t value) { return imp_->SetBrightness(value); }

bool UVCCameraController::GetBrightnessValue(std::int16_t* value) { return imp_->GetBrightnessValue(value); }

bool UVCCameraController::GetContrastInfo(CameraControlInfo* info) { return imp_->GetContrastInfo(info); }

// The parameter type narrows a wider argument before the implementation can check it: an int of
// 70000 arrives as 70000 - 65536 = 4464. Callers holding wider values must check the range
// themselves.
bool UVCCameraController::SetContrast(std::uint16_t value) { return imp_->SetContrast(value); }

bool UVCCameraController::GetContrastValue(std::uint16_t* value) { return imp_->GetContrastValue(value); }

bool UVCCameraController::GetSaturationInfo(CameraControlInfo* info) { return imp_->GetSaturationInfo(info); }

bool UVCCameraController::SetSaturation(std::uint16_t value) { return imp_->SetSaturation(value); }

bool UVCCameraController::GetSaturationValue(std::uint16_t* value) { return imp_->GetSaturationValue(value); }

bool UVCCameraController::GetSharpnessInfo(CameraControlInfo* info) { return imp_->GetSharpnessInfo(info); }

bool UVCCameraController::SetSharpness(std::uint16_t value) { return imp_->SetSharpness(value); }

bool UVCCameraController::GetSharpnessValue(std::uint16_t* value) { return imp_->GetSharpnessValue(value); }

bool UVCCameraController::GetWhiteBalanceInfo(CameraControlInfo* info) { return imp_->GetWhiteBalanceInfo(info); }

bool UVCCameraController::SetWhiteBalance(std::uint16_t value) { return imp_->SetWhiteBalance(value); }

bool UVCCameraController::GetWhiteBalanceValue(std::uint16_t* value) { return imp_->GetWhiteBalanceValue(value); }

bool UVCCameraController::EnableAutoWhiteBalance(bool on) { return imp_->EnableAutoWhiteBalance(on); }

bool UVCCameraController::GetAutoWhiteBalance(bool* on) { return imp_->GetAutoWhiteBalance(on); }

// Creates an implementation object of its own. An extend controller and a standard controller
// built from the same entry therefore share no state at this level.
UVCCameraExtendController::UVCCameraExtendController(const CaptureDeviceInfo& entry)
    : imp_(std::make_shared<WinUVCCameraExtendController>(entry)) {}

bool UVCCameraExtendController::GetDeviceInfo(DeviceInfo* info) { return imp_->GetDeviceInfo(info); }

bool UVCCameraExtendController::SendControlCommand() { return imp_->SendControlCommand(); }

bool UVCCameraExtendController::SwitchSimpleClass() { return imp_->SwitchSimpleClass(); }

bool UVCCameraExtendController::SwitchMscReadOnlyClass() { return imp_->SwitchMscReadOnlyClass(); }

bool UVCCameraExtendController::SetVideoMode(VideoMode mode, const VideoModeInfo& info) {
    return imp_->SetVideoMode(mode, info);
}

bool UVCCameraExtendController::GetVideoMode(VideoMode* mode, VideoModeInfo* info) {
    return imp_->GetVideoMode(mode, info);
}

bool UVCCameraExtendController::SetCompositionStyle(int style) { return imp_->SetCompositionStyle(style); }

bool UVCCameraExtendController::GetCompositionStyle(int* style) { return imp_->GetCompositionStyle(style); }

bool UVCCameraExtendController::SetTrackingSpeed(int speed) { return imp_->SetTrackingSpeed(speed); }

bool UVCCameraExtendController::GetTrackingSpeed(int* speed) { return imp_->GetTrackingSpeed(speed); }

bool UVCCameraExtendController::EnableAudioDenoise(bool on) { return imp_->EnableAudioDenoise(on); }

bool UVCCameraExtendController::GetAudioDenoise(bool* on) { return imp_->GetAudioDenoise(on); }

bool UVCCameraExtendController::EnableAllGestures(bool on) { return imp_->EnableAllGestures(on); }

bool UVCCameraExtendController::EnableGestureWork(int bit, bool on) { return imp_->EnableGestureWork(bit, on); }

bool UVCCameraExtendController::GetGestureStatus(std::map<int, bool>* status) {
    return imp_->GetGestureStatus(status);
}

bool UVCCameraExtendController::SetGestureConfig(int index, int value) { return imp_->SetGestureConfig(index, value); }

bool UVCCameraExtendController::GetGestureConfig(std::map<int, int>* config) {
    return imp_->GetGestureConfig(config);
}

// The [2] in the signature is only a notation: the parameter is a pointer and its length is not
// checked. The caller must supply two readable floats.
bool UVCCameraExtendController::SetTrackTarget(const float point[2]) { return imp_->SetTrackTarget(point); }

bool UVCCameraExtendController::GetTrackObjList(std::vector<UVCRect>* list) { return imp_->GetTrackObjList(list); }

bool UVCCameraExtendController::SetExposureCompensation(float ev) { return imp_->SetExposureCompensation(ev); }

bool UVCCameraExtendController::GetExposureCompensation(float* ev) { return imp_->GetExposureCompensation(ev); }

bool UVCCameraExtendController::SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt) {
    return imp_->SetPanTiltSpeed(pan, tilt);
}

// Both arguments are pointers to caller storage with room for two ints each, passed on without a
// size check.
bool UVCCameraExtendController::GetPanTiltSpeed(int pan[2], int tilt[2]) { return imp_->GetPanTiltSpeed(pan, tilt); }

bool UVCCameraExtendController::GetPanTiltPosition(int* pan, int* tilt) { return imp_->GetPanTiltPosition(pan, tilt); }

bool UVCCameraExtendController::SetPanTiltPosition(int pan, int tilt) { return imp_->SetPanTiltPosition(pan, tilt); }

// The setter takes an int while the getter below fills a std::int16_t, so a variable for reading
// the value back needs the narrower type.
bool UVCCameraExtendController::SetIso(int iso) { return imp_->SetIso(iso); }

bool UVCCameraExtendController::GetIso(std::int16_t* iso) { return imp_->GetIso(iso); }

bool UVCCameraExtendController::SetCenterBias(std::int16_t first, std::int16_t second) {
    return imp_->SetCenterBias(first, second);
}

bool UVCCameraExtendController::GetCenterBias(std::int16_t* first, std::int16_t* second) {
    return imp_->GetCenterBias(first, second);
}

bool UVCCameraExtendController::EnableExtendFuncWork(int bit, bool on) { return imp_->EnableExtendFuncWork(bit, on); }

bool UVCCameraExtendController::GetExtendFuncStatus(std::map<int, bool>* status) {
    return imp_->GetExtendFuncStatus(status);
}

bool UVCCameraExtendController::GetPTZVersionInfo(PTZVersionInfo* info) { return imp_->GetPTZVersionInfo(info); }

bool UVCCameraExtendController::GetCameraResolution(int* width, int* height, std::int16_t* fps) {
    return imp_->GetCameraResolution(width, height, fps);
}

bool UVCCameraExtendController::EnableAutoExposure(bool on) { return imp_->EnableAutoExposure(on); }

bool UVCCameraExtendController::GetAutoExposure(bool* on) { return imp_->GetAutoExposure(on); }

bool UVCCameraExtendController::SetDrawBoxType(int type) { return imp_->SetDrawBoxType(type); }

bool UVCCameraExtendController::GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes) {
    return imp_->GetDrawBoxInfo(type, boxes);
}

bool UVCCameraExtendController::SetExposureCurve(const ExposureCurveData& curve) {
    return imp_->SetExposureCurve(curve);
}

bool UVCCameraExtendController::GetExposureCurve(ExposureCurveData* curve) { return imp_->GetExposureCurve(curve); }

bool UVCCameraExtendController::EnableVerticalMode(bool on) { return imp_->EnableVerticalMode(on); }

// Returns the implementation's PhotoFiles record as it is, so the outcome has to be read from that
// record and not from a bool.
PhotoFiles UVCCameraExtendController::TakePhoto(const std::string& jpg_path, const std::string& raw_path) {
    return imp_->TakePhoto(jpg_path, raw_path);
}

// The int is passed through unchanged. Turning the return type into bool would merge all nonzero
// results into one.
int UVCCameraExtendController::DownLoadLogFile(const std::string& folder) { return imp_->DownLoadLogFile(folder); }

bool UVCCameraExtendController::GetDeviceStatus(DeviceStatus* status) { return imp_->GetDeviceStatus(status); }

bool UVCCameraExtendController::GetAliasName(std::string* name) { return imp_->GetAliasName(name); }

bool UVCCameraExtendController::SetAliasName(const std::string& name) { return imp_->SetAliasName(name); }

bool UVCCameraExtendController::GetSerialNumber(std::string* serial) { return imp_->GetSerialNumber(serial); }

bool UVCCameraExtendController::SetSerialNumber(const std::string& serial) { return imp_->SetSerialNumber(serial); }

// The callback arrives by value and is moved on, which spares a second copy of its captured state.
bool UVCCameraExtendController::StartFrameCapture(FrameCallback callback) {
    return imp_->StartFrameCapture(std::move(callback));
}

bool UVCCameraExtendController::StopFrameCapture() { return imp_->StopFrameCapture(); }

// flags decays to a pointer, so the caller must provide three bytes. Unlike the const payload of
// SendGimbalCommand32(), they may be written by the implementation.
bool UVCCameraExtendController::ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid, std::uint8_t n,
                                                    std::int32_t value) {
    return imp_->ExchangeGimbalParam(ok, flags, valid, n, value);
}

bool UVCCameraExtendController::SendGimbalCommand41() { return imp_->SendGimbalCommand41(); }

bool UVCCameraExtendController::SetExtraInfo(const std::string& info) { return imp_->SetExtraInfo(info); }

bool UVCCameraExtendController::GetExtraInfo(std::string* info) { return imp_->GetExtraInfo(info); }

bool UVCCameraExtendController::SwitchPhotoMode(bool* was_photo) { return imp_->SwitchPhotoMode(was_photo); }

bool UVCCameraExtendController::SwitchStorageMode() { return imp_->SwitchStorageMode(); }

bool UVCCameraExtendController::EjectDisk(const std::string& volume) { return imp_->EjectDisk(volume); }

bool UVCCameraExtendController::StartAudioRecord(const std::string& path) { return imp_->StartAudioRecord(path); }

bool UVCCameraExtendController::StopAudioRecord() { return imp_->StopAudioRecord(); }

bool UVCCameraExtendController::ResetDeviceValue() { return imp_->ResetDeviceValue(); }

bool UVCCameraExtendController::GetDeviceValue(std::int32_t* value) { return imp_->GetDeviceValue(value); }

// Reads through a bare pointer as well: payload must point to three bytes, and const promises that
// they are not changed through it.
bool UVCCameraExtendController::SendGimbalCommand32(const std::uint8_t payload[3]) {
    return imp_->SendGimbalCommand32(payload);
}

bool UVCCameraExtendController::SendGimbalCommand30() { return imp_->SendGimbalCommand30(); }

bool UVCCameraExtendController::QueryGimbalCommand30(int* value) { return imp_->QueryGimbalCommand30(value); }

bool UVCCameraExtendController::StartUSBSpeedTest(int duration_seconds, SpeedTestCallback callback) {
    return imp_->StartUSBSpeedTest(duration_seconds, std::move(callback));
}

bool UVCCameraExtendController::StopUSBSpeedTest(int* rate) { return imp_->StopUSBSpeedTest(rate); }

bool UVCCameraExtendController::SetRegionMode(int mode) { return imp_->SetRegionMode(mode); }

bool UVCCameraExtendController::GetRegionInfo(int* mode, RegionInfo* info) { return imp_->GetRegionInfo(mode, info); }

bool UVCCameraExtendController::ClearDeviceInfo() { return imp_->ClearDeviceInfo(); }

// Has no result to return, so a caller learns nothing here about whether the setting took effect.
void UVCCameraExtendController::EnableSimpleClass(bool on) { imp_->EnableSimpleClass(on); }

// Like the other callback methods, it gives up its own copy of the callback. Code added after this
// call must not use callback, which is left in an unspecified state by the move.
bool UVCCameraExtendController::FirmwareUpgrade(const std::string& image_path, FirmwareUpgradeCallback callback) {
    return imp_->FirmwareUpgrade(image_path, std::move(callback));
}

}  // namespace uvc
