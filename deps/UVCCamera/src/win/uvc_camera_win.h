/*
 * Declares two independent controllers that put a camera's operations behind methods returning
 * bool. The first covers the standard camera and image controls and has private primitives that
 * take a property number. The second exchanges fixed-size payloads with numbered extension-unit
 * selectors and also holds the objects for video capture and audio recording. Each keeps its own
 * CaptureFilterCache, built from the entry given at construction, so neither needs the other.
 * Getters deliver their results through output pointers.
 */
#pragma once

// The implementations behind the facades. They reach the device through the
// port (port/port.h): the capture filter is found lazily by the device's entry
// and every operation asks it anew for the interface it needs.

#include <memory>

#include "port/port.h"
#include "uvc_camera_imp.h"
#include "win/device/audio_recorder.h"
#include "win/device/capture_filter_cache.h"
#include "win/extension_unit.h"
#include "win/device/video_capture.h"

// filter_ is the only data this class adds, so it keeps no copy of the control values.
class WinUVCCameraController : public UVCCameraControllerImp {
public:
    explicit WinUVCCameraController(const CaptureDeviceInfo& entry);
    ~WinUVCCameraController() override;

    bool GetMediaFormats(std::vector<UVCVideoFormat>* formats) override;
    bool SetPanTiltSpeed(ValuePair pan, ValuePair tilt) override;
    bool GetPanTiltSpeed(ValuePair* pan, ValuePair* tilt) override;
    bool GetPanTiltInfo(CameraControlInfo* pan, CameraControlInfo* tilt) override;
    bool SetPanTiltPosition(std::int32_t pan, std::int32_t tilt) override;
    bool SetPowerLineFrequency(std::int32_t code) override;
    bool GetPowerLineFrequency(std::int32_t* code) override;
    bool GetZoomInfo(CameraControlInfo* info) override;
    bool GetZoom(std::int32_t* value) override;
    bool SetZoom(std::int32_t value) override;
    bool GetFocusInfo(CameraControlInfo* info) override;
    bool GetFocus(std::int32_t* value) override;
    bool SetFocus(std::int32_t value) override;
    bool GetAutoFocus(bool* on) override;
    bool EnableAutoFocus(bool on) override;
    bool GetRollInfo(CameraControlInfo* info) override;
    bool GetRoll(std::int32_t* value) override;
    bool SetRoll(std::int32_t value) override;
    bool IsRollSupported() override;
    bool GetShutterList(std::vector<std::int32_t>* shutters) override;
    bool SetShutter(std::int32_t value) override;
    bool GetShutter(std::int32_t* value) override;
    bool EnableAutoExposure(bool on) override;
    bool GetAutoExposure(bool* on) override;
    bool GetBrightnessInfo(CameraControlInfo* info) override;
    // Brightness is signed, as UVC defines it, while contrast, saturation, sharpness and white
    // balance are unsigned 16-bit values.
    bool SetBrightness(std::int16_t value) override;
    bool GetBrightnessValue(std::int16_t* value) override;
    bool GetContrastInfo(CameraControlInfo* info) override;
    bool SetContrast(std::uint16_t value) override;
    bool GetContrastValue(std::uint16_t* value) override;
    bool GetSaturationInfo(CameraControlInfo* info) override;
    bool SetSaturation(std::uint16_t value) override;
    bool GetSaturationValue(std::uint16_t* value) override;
    bool GetSharpnessInfo(CameraControlInfo* info) override;
    bool SetSharpness(std::uint16_t value) override;
    bool GetSharpnessValue(std::uint16_t* value) override;
    bool GetWhiteBalanceInfo(CameraControlInfo* info) override;
    bool SetWhiteBalance(std::uint16_t value) override;
    bool GetWhiteBalanceValue(std::uint16_t* value) override;
    bool EnableAutoWhiteBalance(bool on) override;
    bool GetAutoWhiteBalance(bool* on) override;

    // The device's property-request interface, or null (logged).
    std::shared_ptr<port::KsControl> GetKsControlInterface();

private:
    // The standard-control primitives: each asks the filter for its interface
    // and returns false, outputs untouched, when it cannot be had.
    bool GetCameraControlRange(std::int32_t property, CameraControlInfo* info);
    bool GetCameraControlValue(std::int32_t property, std::int32_t* value);
    // In the Windows camera-control model a value is set together with flags that select automatic
    // or manual, so changing one means supplying the other as well.
    bool SetCameraControlValue(std::int32_t property, std::int32_t value, std::int32_t flags);
    // Camera-control and image-control property numbers both start at 0 on Windows, so a number
    // meant for one family names a different control in the other.
    bool GetVideoProcAmpInfo(std::int32_t property, CameraControlInfo* info);
    bool SetVideoProcAmpValue(std::int32_t property, std::int32_t value, std::int32_t flags);
    // Range and value of a camera control; true only when both were read.
    bool GetCameraControlInfo(std::int32_t property, CameraControlInfo* info);
    std::shared_ptr<port::StandardControl> CameraControl();
    std::shared_ptr<port::StandardControl> VideoProcAmp();
    // The current flags of a camera control; S_OK only when they were read.
    HRESULT GetCameraControlFlags(std::int32_t property, std::int32_t* flags);
    // Declared without a body here, so a source file that calls it needs the definition in view or
    // an explicit instantiation elsewhere.
    template <class T>
    bool GetVideoProcAmpValue(std::int32_t property, T* value);

    CaptureFilterCache filter_;
};

// The selector-based methods rely on byte offsets agreed with the camera; a changed offset, width
// or byte order breaks the exchange without a compile error.
class WinUVCCameraExtendController : public UVCCameraExtendControllerImp {
public:
    explicit WinUVCCameraExtendController(const CaptureDeviceInfo& entry);
    ~WinUVCCameraExtendController() override;

    // Also passes the firmware version it read to StoreFirmwareVersion, so a successful call has
    // an effect beyond *info.
    bool GetDeviceInfo(DeviceInfo* info) override;
    bool SendControlCommand() override;
    bool SwitchSimpleClass() override;
    bool SwitchMscReadOnlyClass() override;
    bool SetVideoMode(VideoMode mode, const VideoModeInfo& info) override;
    bool GetVideoMode(VideoMode* mode, VideoModeInfo* info) override;
    bool SetCompositionStyle(int style) override;
    bool GetCompositionStyle(int* style) override;
    bool SetTrackingSpeed(int speed) override;
    bool GetTrackingSpeed(int* speed) override;
    bool EnableAudioDenoise(bool on) override;
    bool GetAudioDenoise(bool* on) override;
    bool EnableAllGestures(bool on) override;
    bool EnableGestureWork(int bit, bool on) override;
    bool GetGestureStatus(std::map<int, bool>* status) override;
    bool SetGestureConfig(int index, int value) override;
    bool GetGestureConfig(std::map<int, int>* config) override;
    bool SetTrackTarget(const float point[2]) override;
    bool GetTrackObjList(std::vector<UVCRect>* list) override;
    bool SetExposureCompensation(float ev) override;
    bool GetExposureCompensation(float* ev) override;
    // The method of the same name in WinUVCCameraController takes ValuePair instead, so the two
    // are not interchangeable.
    bool SetPanTiltSpeed(PanTiltSpeed pan, PanTiltSpeed tilt) override;
    bool GetPanTiltSpeed(int pan[2], int tilt[2]) override;
    bool GetPanTiltPosition(int* pan, int* tilt) override;
    // Neither value is range-checked here; both are sent as given.
    bool SetPanTiltPosition(int pan, int tilt) override;
    bool SetIso(int iso) override;
    bool GetIso(std::int16_t* iso) override;
    bool SetCenterBias(std::int16_t first, std::int16_t second) override;
    bool GetCenterBias(std::int16_t* first, std::int16_t* second) override;
    bool EnableExtendFuncWork(int bit, bool on) override;
    bool GetExtendFuncStatus(std::map<int, bool>* status) override;
    bool GetPTZVersionInfo(PTZVersionInfo* info) override;
    bool GetCameraResolution(int* width, int* height, std::int16_t* fps) override;
    bool EnableAutoExposure(bool on) override;
    bool GetAutoExposure(bool* on) override;
    bool SetDrawBoxType(int type) override;
    bool GetDrawBoxInfo(int* type, std::vector<DrawBoxInfo>* boxes) override;
    bool SetExposureCurve(const ExposureCurveData& curve) override;
    bool GetExposureCurve(ExposureCurveData* curve) override;
    // A reply under 5 bytes counts as a failure and leaves *status alone.
    bool GetDeviceStatus(DeviceStatus* status) override;
    bool GetAliasName(std::string* name) override;
    // Alias name, serial number and extra info share one limit of 255 bytes; longer text returns
    // false and nothing is sent.
    bool SetAliasName(const std::string& name) override;
    bool GetSerialNumber(std::string* serial) override;
    bool SetSerialNumber(const std::string& serial) override;
    bool StartFrameCapture(FrameCallback callback) override;
    bool StopFrameCapture() override;
    // n = 0 queries and ignores value; n from 1 to 62 sets, with value as the first parameter.
    // True does not promise an answer, so look at *valid before using *ok and flags: without a
    // matching reply it is false and they are untouched. *valid itself is written only after both
    // transfers return S_OK, so give it a value beforehand.
    bool ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid, std::uint8_t n,
                             std::int32_t value) override;
    bool SendGimbalCommand41() override;
    bool SetExtraInfo(const std::string& info) override;
    bool GetExtraInfo(std::string* info) override;
    bool SwitchPhotoMode(bool* was_photo) override;
    bool SwitchStorageMode() override;
    bool EjectDisk(const std::string& volume) override;
    bool StartAudioRecord(const std::string& path) override;
    bool StopAudioRecord() override;
    bool ResetDeviceValue() override;
    bool GetDeviceValue(std::int32_t* value) override;
    // payload must point to at least three bytes; exactly three are sent.
    bool SendGimbalCommand32(const std::uint8_t payload[3]) override;
    bool SendGimbalCommand30() override;
    // Call SendGimbalCommand30 first, since this method only reads. *value is set from a one-byte
    // answer, so it lies between 0 and 255.
    bool QueryGimbalCommand30(int* value) override;
    bool SetRegionMode(int mode) override;
    bool GetRegionInfo(int* mode, RegionInfo* info) override;
    bool ClearDeviceInfo() override;

    // The device's property-request interface, or null (logged).
    std::shared_ptr<port::KsControl> GetKsControlInterface();

protected:
    // One read or write of a selector with an interface of its own; E_FAIL and
    // nothing sent when the device or its interface cannot be had.
    HRESULT ReadSelector(std::uint32_t selector, ExtensionUnitPayload* payload,
                         ExtensionUnitTransfer* transfer = nullptr);
    // Suits a single transfer. GetPTZVersionInfo and ExchangeGimbalParam, which write and then
    // read, hold one interface across both steps instead of calling these two.
    HRESULT WriteSelector(std::uint32_t selector, const ExtensionUnitPayload& payload);

private:
    // Serves serial number, alias name and extra info, which differ only in their selector.
    bool ReadText(std::uint32_t selector, std::string* text);
    bool WriteText(std::uint32_t selector, const std::string& text);

    // Declared first, so it is built before the capture and recorder pointers and destroyed after
    // them.
    CaptureFilterCache filter_;
    // Created together with the controller, so the pointer is already set when the first method is
    // called.
    std::shared_ptr<VideoCapture> video_capture_ = std::make_shared<VideoCapture>();
    std::shared_ptr<AudioRecordWindows> audio_recorder_ = std::make_shared<AudioRecordWindows>();
};
