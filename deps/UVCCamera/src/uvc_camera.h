/*
 * Gives callers two value-like classes that hide the platform implementation behind a shared
 * pointer to an abstract interface. A caller lists the devices, builds a facade from an entry and
 * calls it; the call then runs in the implementation object, and results come back through pointer
 * arguments, with a bool as the usual return value. The platform headers are needed only where the
 * methods are defined. The interface header is needed here, because a nested type of one interface
 * appears in the public signatures.
 */
#pragma once

// The camera library's public face: the device list and, per listed camera, one
// facade for the standard controls and one for the extension unit. Copies of a
// facade share one implementation object. Constructing a facade never touches
// the device; the device is looked up by the first operation.

#include <memory>
#include <vector>

#include "port/status.h"
#include "uvc_camera_def.h"
#include "uvc_camera_imp.h"

namespace uvc {

// Appends one entry per connected supported camera to list (pass an empty list).
HRESULT GetCaptureDeviceList(std::vector<CaptureDeviceInfo>* list);

// Covers the standard controls, with the usual pattern of an Info call for the range, a getter and
// a setter. The ValuePair alias needs the complete interface class, so a forward declaration of it
// would not be enough.
class UVCCameraController {
public:
    using ValuePair = UVCCameraControllerImp::ValuePair;

    // explicit keeps a list entry from turning silently into a new controller, which would have an
    // implementation object separate from existing ones.
    explicit UVCCameraController(const CaptureDeviceInfo& entry);

    bool GetMediaFormats(std::vector<UVCVideoFormat>* formats);
    bool SetPanTiltSpeed(ValuePair pan, ValuePair tilt);
    bool GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt);
    bool GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt);
    bool SetPanTiltPosition(std::int32_t pan, std::int32_t tilt);
    bool SetPowerLineFrequency(std::int32_t code);
    bool GetPowerLineFrequency(std::int32_t* code);
    bool GetZoomInfo(CameraControlInfo* info);
    bool GetZoom(std::int32_t* value);
    bool SetZoom(std::int32_t value);
    bool GetFocusInfo(CameraControlInfo* info);
    bool GetFocus(std::int32_t* value);
    bool SetFocus(std::int32_t value);
    bool GetAutoFocus(bool* on);
    bool EnableAutoFocus(bool on);
    bool GetRollInfo(CameraControlInfo* info);
    bool GetRoll(std::int32_t* value);
    bool SetRoll(std::int32_t value);
    // False when the camera has no roll control (its roll commands fail at once).
    bool IsRollSupported();
    bool GetShutterList(std::vector<std::int32_t>* shutters);
    bool SetShutter(std::int32_t value);
    bool GetShutter(std::int32_t* value);
    bool EnableAutoExposure(bool on);
    bool GetAutoExposure(bool* on);
    bool GetBrightnessInfo(CameraControlInfo* info);
    bool SetBrightness(std::int16_t value);
    bool GetBrightnessValue(std::int16_t* value);
    bool GetContrastInfo(CameraControlInfo* info);
    bool SetContrast(std::uint16_t value);
    bool GetContrastValue(std::uint16_t* value);
    bool GetSaturationInfo(CameraControlInfo* info);
    bool SetSaturation(std::uint16_t value);
    bool GetSaturationValue(std::uint16_t* value);
    bool GetSharpnessInfo(CameraControlInfo* info);
    bool SetSharpness(std::uint16_t value);
    bool GetSharpnessValue(std::uint16_t* value);
    bool GetWhiteBalanceInfo(CameraControlInfo* info);
    bool SetWhiteBalance(std::uint16_t value);
    bool GetWhiteBalanceValue(std::uint16_t* value);
    bool EnableAutoWhiteBalance(bool on);
    bool GetAutoWhiteBalance(bool* on);

private:
    // Set by the constructor and not replaced by any method. Copying shares the object, while
    // moving leaves the source empty, so a moved-from facade must not be called until it is
    // assigned again. No lock guards the calls made through it.
    std::shared_ptr<UVCCameraControllerImp> imp_;
};

// Reaches the functions beyond the standard controls. Several names, such as EnableAutoExposure
// and SetPanTiltPosition, also exist in the class above but lead to a separate interface, and
// their parameter types can differ.
class UVCCameraExtendController {
public:
    // Copy an existing facade to share its implementation; constructing a second one from the same
    // entry creates another.
    explicit UVCCameraExtendController(const CaptureDeviceInfo& entry);

    bool GetDeviceInfo(DeviceInfo* info);
    bool SendControlCommand();
    bool SwitchSimpleClass();
    bool SwitchMscReadOnlyClass();
    bool SetVideoMode(VideoMode mode, const VideoModeInfo& info);
    bool GetVideoMode(VideoMode* mode, VideoModeInfo* info);
    bool SetCompositionStyle(int style);
    bool GetCompositionStyle(int* style);
    bool SetTrackingSpeed(int speed);
    bool GetTrackingSpeed(int* speed);
    bool EnableAudioDenoise(bool on);
    bool GetAudioDenoise(bool* on);
    bool EnableAllGestures(bool on);
    bool EnableGestureWork(int bit, bool on);
    bool GetGestureStatus(std::map<int, bool>* status);
    bool SetGestureConfig(int index, int value);
    bool GetGestureConfig(std::map<int, int>* config);
    // point must hold two floats; the compiler does not enforce the length.
    bool SetTrackTarget(const float point[2]);
    bool GetTrackObjList(std::vector<UVCRect>* list);
    bool SetExposureCompensation(float ev);
    bool GetExposureCompensation(float* ev);
    bool SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt);
    bool GetPanTiltSpeed(int pan[2], int tilt[2]);
    bool GetPanTiltPosition(int* pan, int* tilt);
    bool SetPanTiltPosition(int pan, int tilt);
    bool SetIso(int iso);
    bool GetIso(std::int16_t* iso);
    bool SetCenterBias(std::int16_t first, std::int16_t second);
    bool GetCenterBias(std::int16_t* first, std::int16_t* second);
    bool EnableExtendFuncWork(int bit, bool on);
    bool GetExtendFuncStatus(std::map<int, bool>* status);
    bool GetPTZVersionInfo(PTZVersionInfo* info);
    bool GetCameraResolution(int* width, int* height, std::int16_t* fps);
    bool EnableAutoExposure(bool on);
    bool GetAutoExposure(bool* on);
    bool SetDrawBoxType(int type);
    bool GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes);
    bool SetExposureCurve(const ExposureCurveData& curve);
    bool GetExposureCurve(ExposureCurveData* curve);
    bool EnableVerticalMode(bool on);
    // Reports through a record instead of a bool, so it cannot be tested like its neighbours.
    PhotoFiles TakePhoto(const std::string& jpg_path, const std::string& raw_path);
    // The result is a number, not a success flag, and must not be tested as if true meant success.
    int DownLoadLogFile(const std::string& folder);
    bool GetDeviceStatus(DeviceStatus* status);
    bool GetAliasName(std::string* name);
    bool SetAliasName(const std::string& name);
    bool GetSerialNumber(std::string* serial);
    bool SetSerialNumber(const std::string& serial);
    // Whatever the callback captures by reference must stay alive for as long as the
    // implementation can still call it. The same holds for the speed test and the firmware
    // upgrade.
    bool StartFrameCapture(FrameCallback callback);
    bool StopFrameCapture();
    bool ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid, std::uint8_t n, std::int32_t value);
    bool SendGimbalCommand41();
    bool SetExtraInfo(const std::string& info);
    bool GetExtraInfo(std::string* info);
    bool SwitchPhotoMode(bool* was_photo);
    bool SwitchStorageMode();
    bool EjectDisk(const std::string& volume);
    bool StartAudioRecord(const std::string& path);
    bool StopAudioRecord();
    bool ResetDeviceValue();
    bool GetDeviceValue(std::int32_t* value);
    bool SendGimbalCommand32(const std::uint8_t payload[3]);
    bool SendGimbalCommand30();
    bool QueryGimbalCommand30(int* value);
    // The duration is in whole seconds; pass the callback with std::move when its captures are
    // costly to copy.
    bool StartUSBSpeedTest(int duration_seconds, SpeedTestCallback callback);
    bool StopUSBSpeedTest(int* rate);
    bool SetRegionMode(int mode);
    bool GetRegionInfo(int* mode, RegionInfo* info);
    bool ClearDeviceInfo();
    void EnableSimpleClass(bool on);

    bool FirmwareUpgrade(const std::string& image_path, FirmwareUpgradeCallback callback);

private:
    // Follows the same rules as the pointer in the class above: shared by copies, empty after a
    // move, and used without a null check.
    std::shared_ptr<UVCCameraExtendControllerImp> imp_;
};

}  // namespace uvc
